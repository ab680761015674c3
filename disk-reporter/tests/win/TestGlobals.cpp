// The program's static objects, for the test executable.
#include "disk-reporter/volumes/VolumeList.h"

CVolumeList g_VolumeList;
