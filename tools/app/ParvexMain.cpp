// Parvex: word lists, synthesizer and abbreviation texts and pages between
// text files and the device.

#include "tools/CParvexApp.h"

int main(int argc, char** argv)
{
    CParvexApp app;
    return vesk::AfxWinMain(app, argc, argv);
}
