#pragma once
// Resource and control ids of the duplicate finder.

#define IDD_DUPLICATES_START 230
#define IDD_DUPLICATES 231

#define IDS_BASE_SELECT_WARNING 128
#define IDS_BASE_SELECT_SURE 129

#define IDC_DUPES_CANCEL 123
#define IDC_BASE_SELECT 128
#define IDC_DUPES_PICK_LIST 1094
#define IDC_DUPES_STATUS 1095
#define IDC_DUPES_LIST 1096
#define IDC_DUPES_TEXT 1097
