// Resource numbers of the maintenance program.
#pragma once

#define IDI_QXEXEC 1

#define IDD_SUMMARY 101
#define IDD_MAINTAIN 102

#define IDC_HEADLINE 1001
#define IDC_LIST 1002
#define IDC_CHOOSE 1003
#define IDC_MODIFY 1004
#define IDC_MODIFY_TEXT 1005
#define IDC_REMOVE 1006
#define IDC_REMOVE_TEXT 1007

// The progress window's controls.
#define IDC_PROGRESS_TITLE 1101
#define IDC_PROGRESS_ITEM 1102
