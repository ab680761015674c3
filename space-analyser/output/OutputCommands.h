#pragma once
// The main window's export, page setup and printing commands.
class TMainForm;

// Points the main window's Export, Page Setup, Printer Setup and Print
// hooks (menu, Ctrl+P and the toolbar's print button) at its commands.
void InstallOutputCommands(TMainForm& form);
