// QimbaSim: the desktop simulator. A window shows the virtual display live and
// turns the mouse into touches and the keyboard into keys of its input queue.
//   QimbaSim [--display virtual:PATH] [--scale 1|2|3] [--title TEXT]
// Keys of its own: F12 screenshot, F11 scale, F10 overlay.
// Exit codes: 0 closed, 1 failed, 2 bad arguments.
#include <cstdio>
#include <cstdlib>

#include "SimOptions.h"
#include "Simulator.h"

int main(int argc, char** argv) {
  SimOptions options;
  std::string strError;
  if (!ParseSimOptions(argc - 1, argv + 1, std::getenv("QIMBA_DISPLAY"), options, strError)) {
    std::fprintf(stderr,
                 "QimbaSim: %s\n"
                 "usage: QimbaSim [--display virtual:PATH] [--scale 1|2|3] [--title TEXT]\n"
                 "Shows a virtual display (default: QIMBA_DISPLAY, else the default virtual display)\n"
                 "and sends the mouse and the keyboard into its input queue. Keys: F12 saves a\n"
                 "screenshot (qimbasim-N.png here), F11 changes the scale, F10 shows the overlay.\n",
                 strError.c_str());
    return 2;
  }
  Simulator simulator(options);
  return simulator.Run();
}
