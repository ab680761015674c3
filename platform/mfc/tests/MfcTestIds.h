#pragma once
// Resource ids of the layer's test templates.
#define IDD_TEST 200
#define IDC_NAME 201
#define IDC_GO 202
#define IDC_RESULT 203
#define IDC_LIST 204
#define IDC_BAR 205
#define IDC_SELF 206
#define IDC_DRAWN 207
#define IDC_NESTED 208
#define IDC_APPCMD 209
#define IDS_GREETING 300
#define IDS_LONG 301
