/*
 * Integer macros by which code and a dialog template name the same controls.
 */
#pragma once
// Resource ids of Sorvent.
#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_SORVENT_DIALOG 102
#define IDR_MAINFRAME 128
#define IDC_PROGRESS 1001
#define IDC_DRIVE_COMBO 1002
#define IDC_LOG 1007
#define IDC_ABOUT 1008
#define IDC_TEST_CD 1009
#define IDC_CHECKED 1010
#define IDC_TOTAL 1014
#define IDC_STATUS 1015
#define IDC_FRAME 1017
#define IDC_DRIVE_LABEL 1018
// The low four bits are zero because WM_SYSCOMMAND reserves them for the system.
#define IDM_ABOUTBOX 0x0010
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
