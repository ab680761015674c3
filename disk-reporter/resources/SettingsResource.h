#pragma once
// Resource and control ids of the Settings window and its four pages.

#define IDD_SETTINGS 103
#define IDD_PROP_POLLING 216
#define IDD_PROP_VOLUMES 217
#define IDD_PROP_WINDOW 218
#define IDD_PROP_MISC 219

// Settings window: the frame that marks where the sheet goes.
#define IDC_SHEET_FRAME 1083

// Polling
#define IDC_INTERVAL_SLIDER 1018
#define IDC_INTERVAL_TEXT 1028

// Volumes: the boxes of the drive letters A: to Z:
#define IDC_DRIVE_A 1020
#define IDC_DRIVE_B 1021
#define IDC_DRIVE_C 1022
#define IDC_DRIVE_D 1023
#define IDC_DRIVE_E 1024
#define IDC_DRIVE_F 1025
#define IDC_DRIVE_G 1026
#define IDC_DRIVE_H 1027
#define IDC_DRIVE_I 1047
#define IDC_DRIVE_J 1048
#define IDC_DRIVE_K 1049
#define IDC_DRIVE_L 1050
#define IDC_DRIVE_M 1051
#define IDC_DRIVE_N 1052
#define IDC_DRIVE_O 1053
#define IDC_DRIVE_P 1054
#define IDC_DRIVE_Q 1055
#define IDC_DRIVE_R 1056
#define IDC_DRIVE_S 1057
#define IDC_DRIVE_T 1058
#define IDC_DRIVE_U 1059
#define IDC_DRIVE_V 1060
#define IDC_DRIVE_W 1061
#define IDC_DRIVE_X 1062
#define IDC_DRIVE_Y 1076
#define IDC_DRIVE_Z 1077

// Window
#define IDC_TASKBAR_ONLY 1073
#define IDC_TRAY_ONLY 1074
#define IDC_TASKBAR_AND_TRAY 1075

// Miscellaneous: the option boxes and their tool tips
#define IDC_EAGER_JUNK_SEARCH 1084
#define IDC_SWAP_FILE_SIZE 1076
#define IDC_PIE_FREE_SLICE 1077
#define IDC_DUPES_INCLUDE_WINDOWS 1082
#define IDC_DETECT_CD 1088
#define IDC_DELETE_DIRECT 1083
#define IDC_EXACT_UNITS 1033
#define IDC_KEEP_SUBST 1085
#define IDC_KEEP_UPPER_NAMES 1086
#define IDC_IGNORE_NETWORK 1087
#define IDC_NO_NORTON 1089

#define IDS_TIP_EAGER_JUNK_SEARCH 115
#define IDS_TIP_SWAP_FILE_SIZE 116
#define IDS_TIP_PIE_FREE_SLICE 117
#define IDS_TIP_KEEP_UPPER_NAMES 118
#define IDS_TIP_DELETE_DIRECT 119
#define IDS_TIP_EXACT_UNITS 120
#define IDS_TIP_KEEP_SUBST 121
#define IDS_TIP_DUPES_INCLUDE_WINDOWS 122
#define IDS_TIP_IGNORE_NETWORK 123
#define IDS_TIP_DETECT_CD 125
#define IDS_TIP_NO_NORTON 126
