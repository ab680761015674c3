// The program's static objects, for the test executable: an application
// named as the program file's base name would be, and the volume list.
#include "disk-reporter/volumes/VolumeList.h"
#include "platform/mfc/CWinApp.h"

CWinApp g_testApp("reporter_tests");
CVolumeList g_VolumeList;
