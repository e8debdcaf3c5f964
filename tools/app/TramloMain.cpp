// Tramlo: data images, firmware and speech to the device, and the device's
// speech back into a file.

#include "tools/CTramloApp.h"

int main(int argc, char** argv)
{
    CTramloApp app;
    return vesk::AfxWinMain(app, argc, argv);
}
