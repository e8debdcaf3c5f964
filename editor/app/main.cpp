// VeskColor: the sheet editor.

#include "editor/shell/CVeskApp.h"

int main(int argc, char** argv)
{
    CVeskApp app;
    return vesk::AfxWinMain(app, argc, argv);
}
