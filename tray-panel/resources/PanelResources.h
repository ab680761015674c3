#pragma once
// Resource ids of the panel program.
#define IDI_PANEL 1
