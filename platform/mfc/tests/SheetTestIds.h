#pragma once
// Resource ids of the property sheet tests' templates.
#define IDD_HOST 400
#define IDD_PAGE_A 401
#define IDD_PAGE_B 402
#define IDC_HOST_OK 1
#define IDC_A_CHECK 410
#define IDC_A_RADIO1 411
#define IDC_A_RADIO2 412
#define IDC_A_RADIO3 413
#define IDC_A_AFTER 414
#define IDC_B_EDIT 420
#define IDC_B_CHECK 421
#define IDC_B_SLIDER 422
#define IDS_TIP 430
