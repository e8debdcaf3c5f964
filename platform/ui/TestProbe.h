#pragma once
// A read-only window probe for the real-input tests, off unless the
// environment variable VESK_PROBE names a file. Qt widgets are no X windows,
// so a test driving the program through the X server asks the program where
// its widgets are: it writes a number to "<file>.req", and the program
// answers in <file> (written whole, then renamed) with the line "seq <number>"
// followed by one line per visible widget, menu or tool-bar action and
// item-view row:
//   kind TAB x TAB y TAB w TAB h TAB class TAB view TAB name TAB id TAB flags TAB window title TAB text
//        TAB X window TAB window x TAB window y TAB window w TAB window h
// kind: W widget, A action (id = its command), I row of a list (id = row),
// T title-bar button of a child window or of a minimised child's icon (text close, maximize, minimize or normal;
// its title is the child's, or the main window's for a maximised child's); x, y in
// screen pixels; view: the framework class of the window (a view's class);
// window title: of the MDI child or window the widget is in (a menu's title);
// flags: a active window or MDI child, f focus, d disabled, c checked, o an MDI
// child covered in part by another child in front of it;
// X window: the native window of the item's top-level window (0 if it has
// none), and its place on the screen as the program believes it.

namespace vesk {

// Starts the probe when VESK_PROBE is set; called once the application exists.
void StartTestProbe();

}  // namespace vesk
