#pragma once
// Resource and control ids shared by the resource script and the code.

#define IDI_VORLANDIX 128
#define IDD_MAIN 129

#define IDC_FOUND_LIST 1001
#define IDC_FOLDER_BUTTON 1002
#define IDC_JOIN_LIST 1003
#define IDC_JOIN_BUTTON 1004
#define IDC_FORMAT_TEXT 1005
#define IDC_CLEAR_BUTTON 1006
#define IDC_SIZE_TEXT 1007
#define IDC_PROGRESS 1008
