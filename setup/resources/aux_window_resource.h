// Identifiers of the splash and billboard windows.
#pragma once

#define IDD_SPLASH 144
#define IDD_BILLBOARD 148
#define IDC_SPLASH_PICTURE 1003
#define IDC_BILLBOARD_PICTURE 1005
