/* Run by scripts/window-test.sh to learn that the window program, or the
 * window manager, has handled everything the X server sent it before a given
 * moment: what is asked of each is answered only after all that came before
 * it, so a check made after the answer sees what that brought about.
 *
 *   probe expose WINDOW       marks a corner of WINDOW's client area and
 *                             waits until the program has painted it again
 *                             (at once when WINDOW no longer shows)
 *   probe expose-held WINDOW  marks it while the program is held (it can
 *                             paint nothing), checks that the mark stays,
 *                             and prints its place, "X Y", for `probe wait`
 *   probe wait X Y            waits until the mark at X, Y is gone
 *   probe wm                  waits for the window manager's answer to a
 *                             request sent now
 *
 * The mark: a window of its own colour, laid over the corner and taken away.
 * The program's windows have no background for the server to fill in, so the
 * corner keeps the colour until the program paints it, which it does when it
 * takes the Expose event the server sent it then: that event follows, in the
 * program's queue, every event the server sent it before, and the program
 * handles its window events (input, moves, exposures) in the order they
 * came, clicks included. A window no longer shown stops showing the mark too,
 * so the wait ends early when a click closed it; the caller tells the two
 * apart by whether it still shows. The corner must show WINDOW itself when it
 * is marked; `expose-held` shows that the server leaves the corner to the
 * program.
 *
 * The window manager's answer: _NET_REQUEST_FRAME_EXTENTS for a window of the
 * probe's own that it does not manage, which it answers by setting
 * _NET_FRAME_EXTENTS on it once it has handled the requests before it (a
 * program's resize among them).
 *
 * Each wait ends after a minute at most; exit status 0 on the answer, 1 when
 * the minute runs out, 2 on anything else (the error told on stderr). */
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

enum { kCornerOffset = 8, kCornerSize = 16, kMinuteMs = 60000, kPollMs = 10 };
static const char kMarkColour[] = "#e4007c";

static Display* display;
static int x_error;

static int OnError(Display* d, XErrorEvent* event) {
  (void)d;
  x_error = event->error_code;
  return 0;
}

_Noreturn static void Fail(const char* message) {
  fprintf(stderr, "probe: %s\n", message);
  exit(2);
}

static long NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000L + now.tv_nsec / 1000000L;
}

static unsigned long MarkPixel(void) {
  XColor colour;
  const Colormap map = DefaultColormap(display, DefaultScreen(display));
  if (!XParseColor(display, map, kMarkColour, &colour) || !XAllocColor(display, map, &colour))
    Fail("cannot allocate the mark's colour");
  return colour.pixel;
}

/* How many of the corner's pixels at x, y are `pixel`, of kCornerSize^2;
 * -1 when the screen cannot be read there. */
static int MarkedPixels(int x, int y, unsigned long pixel) {
  const Window root = DefaultRootWindow(display);
  XImage* image = XGetImage(display, root, x, y, kCornerSize, kCornerSize, AllPlanes, ZPixmap);
  if (image == NULL) return -1;
  int marked = 0;
  for (int row = 0; row < kCornerSize; ++row) {
    for (int column = 0; column < kCornerSize; ++column) {
      if (XGetPixel(image, column, row) == pixel) ++marked;
    }
  }
  XDestroyImage(image);
  return marked;
}

/* The corner of `window`'s client area on the screen; 0 when the window no
 * longer shows (or is gone), and fails when another window covers it. */
static int Corner(Window window, int* x, int* y) {
  const Window root = DefaultRootWindow(display);
  Window child;
  x_error = 0;
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || x_error != 0 ||
      attributes.map_state != IsViewable)
    return 0;
  if (!XTranslateCoordinates(display, window, root, kCornerOffset, kCornerOffset, x, y, &child) ||
      x_error != 0)
    return 0;
  /* The window the corner shows, from the root down. */
  Window at = root, below = None;
  int in_x = *x, in_y = *y;
  for (;;) {
    int next_x, next_y;
    if (!XTranslateCoordinates(display, at, at, in_x, in_y, &next_x, &next_y, &below)) break;
    if (below == None || below == window) break;
    XTranslateCoordinates(display, at, below, in_x, in_y, &next_x, &next_y, &child);
    at = below;
    in_x = next_x;
    in_y = next_y;
  }
  if (below != window) Fail("another window covers the corner of the window");
  return 1;
}

/* Lays the mark over the corner at x, y and takes it away. */
static void Mark(int x, int y, unsigned long pixel) {
  const Window root = DefaultRootWindow(display);
  XSetWindowAttributes attributes;
  attributes.override_redirect = True;
  attributes.background_pixel = pixel;
  const Window mark =
      XCreateWindow(display, root, x, y, kCornerSize, kCornerSize, 0, CopyFromParent, InputOutput,
                    CopyFromParent, CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(display, mark);
  XSync(display, False);
  if (MarkedPixels(x, y, pixel) != kCornerSize * kCornerSize) Fail("the mark did not show");
  XDestroyWindow(display, mark);
  XSync(display, False);
}

/* Waits until none of the corner's pixels at x, y is the mark's. */
static int WaitUnmarked(int x, int y, unsigned long pixel) {
  const long end = NowMs() + kMinuteMs;
  for (;;) {
    const int marked = MarkedPixels(x, y, pixel);
    if (marked < 0) Fail("cannot read the screen");
    if (marked == 0) return 0;
    if (NowMs() >= end) {
      fprintf(stderr, "probe: the mark at %d, %d stayed for a minute\n", x, y);
      return 1;
    }
    poll(NULL, 0, kPollMs);
  }
}

static int WindowManagerRoundTrip(void) {
  const Window root = DefaultRootWindow(display);
  const Atom request = XInternAtom(display, "_NET_REQUEST_FRAME_EXTENTS", False);
  const Atom extents = XInternAtom(display, "_NET_FRAME_EXTENTS", False);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
  /* The window manager must say that it answers the request. */
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  int answers = 0;
  if (XGetWindowProperty(display, root, supported, 0, 4096, False, XA_ATOM, &type, &format, &count,
                         &after, &data) == Success &&
      data != NULL) {
    for (unsigned long i = 0; i < count; ++i) answers |= ((Atom*)data)[i] == request;
    XFree(data);
  }
  if (!answers) Fail("the window manager does not answer _NET_REQUEST_FRAME_EXTENTS");

  XSetWindowAttributes attributes;
  attributes.event_mask = PropertyChangeMask;
  const Window own = XCreateWindow(display, root, 0, 0, 1, 1, 0, CopyFromParent, InputOutput,
                                   CopyFromParent, CWEventMask, &attributes);
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = own;
  event.xclient.message_type = request;
  event.xclient.format = 32;
  XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &event);
  XFlush(display);

  const long end = NowMs() + kMinuteMs;
  for (;;) {
    while (XPending(display) > 0) {
      XNextEvent(display, &event);
      if (event.type == PropertyNotify && event.xproperty.window == own &&
          event.xproperty.atom == extents)
        return 0;
    }
    const long left = end - NowMs();
    if (left <= 0) {
      fprintf(stderr, "probe: the window manager did not answer within a minute\n");
      return 1;
    }
    struct pollfd connection = {ConnectionNumber(display), POLLIN, 0};
    poll(&connection, 1, (int)left);
  }
}

static Window WindowArgument(const char* text) {
  char* end;
  const unsigned long window = strtoul(text, &end, 0);
  if (*text == '\0' || *end != '\0' || window == 0) Fail("not a window id");
  return (Window)window;
}

int main(int argc, char** argv) {
  const char* usage = "usage: probe expose|expose-held WINDOW | wait X Y | wm";
  if (argc < 2) Fail(usage);
  display = XOpenDisplay(NULL);
  if (display == NULL) Fail("cannot open the display");
  XSetErrorHandler(OnError);
  const char* what = argv[1];
  if (strcmp(what, "wm") == 0 && argc == 2) return WindowManagerRoundTrip();
  const unsigned long pixel = MarkPixel();
  int x, y;
  if (strcmp(what, "wait") == 0 && argc == 4) {
    x = atoi(argv[2]);
    y = atoi(argv[3]);
    return WaitUnmarked(x, y, pixel);
  }
  if ((strcmp(what, "expose") == 0 || strcmp(what, "expose-held") == 0) && argc == 3) {
    const int held = strcmp(what, "expose-held") == 0;
    if (!Corner(WindowArgument(argv[2]), &x, &y)) {
      /* Nothing to mark: the window no longer shows, as after a close. */
      if (held) Fail("the held program's window does not show");
      return 0;
    }
    Mark(x, y, pixel);
    if (!held) return WaitUnmarked(x, y, pixel);
    /* The held program paints nothing: its corner keeps the mark. */
    if (MarkedPixels(x, y, pixel) != kCornerSize * kCornerSize)
      Fail("the mark did not stay while the program was held: the server paints its window");
    printf("%d %d\n", x, y);
    return 0;
  }
  Fail(usage);
}
