# vorlandix-cli(1) from the program's own help (help2man), with a section per command made of
# that command's --help, so that the page holds every command and option the program knows.
#   cmake -DPROGRAM=path/to/vorlandix-cli -DOUTPUT=vorlandix-cli.1 -P man_page.cmake
cmake_minimum_required(VERSION 3.25)

# roff takes a backslash as an escape and a line that starts with . or ' as a request.
function(roff_text text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(include_file "${OUTPUT}.h2m")
set(sections "[COMMANDS]\n")
foreach(command info scan join)
  execute_process(COMMAND ${PROGRAM} ${command} --help OUTPUT_VARIABLE help
                  COMMAND_ERROR_IS_FATAL ANY)
  roff_text("${help}" help)
  string(APPEND sections ".SS \"vorlandix-cli ${command}\"\n.nf\n${help}.fi\n")
endforeach()
string(APPEND sections "[EXAMPLES]
.nf
vorlandix-cli scan takes
vorlandix-cli join \\-n \\-o scene12.wav takes/S12T3_*.wav
vorlandix-cli join \\-\\-order time \\-\\-continuous \\-\\-keep\\-metadata \\-\\-cue \\-o scene12.wav takes/*.wav
vorlandix-cli scan takes \\-\\-paths | vorlandix-cli join \\-o all.wav \\-\\-list \\-
vorlandix-cli join \\-o \\- a.wav b.wav | sox \\-t wav \\- out.flac
.fi
")
file(WRITE "${include_file}" "${sections}")
execute_process(
  COMMAND help2man --no-info --section=1 --name=join\ WAV\ files\ byte\ for\ byte
          --include=${include_file} --output=${OUTPUT} ${PROGRAM}
  COMMAND_ERROR_IS_FATAL ANY)
