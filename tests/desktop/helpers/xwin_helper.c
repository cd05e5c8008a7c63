/* A host window for the desktop tests, as a screen-saver host would make one, and a probe of
 * what is drawn in it. Built by the shell tests with `cc xwin_helper.c -lX11`.
 *
 *   xwin_helper W H        makes and maps a black W x H window, prints its id (0x hex), then
 *                          reads commands from standard input, one a line, answering each:
 *   xwin_helper root       the same for the root window (nothing is made)
 *   xwin_helper id ID      the same for the existing window ID (another client's)
 *
 *   size                   "W H" of the window
 *   resize W H             resizes it; answers "ok" once the server has done it
 *   colours                distinct colours on a 64 x 64 sample grid
 *   pixel X Y              the pixel as RRGGBB
 *   blocks S X Y W H       in the rectangle, counts S x S blocks (aligned to multiples of S)
 *                          that are not of one colour: "BAD TOTAL"
 *   extent                 the box of all pixels whose colour is not that of pixel (0, 0): "L T R B"
 *                          (inclusive; "-1 -1 -1 -1" when there is none)
 *   ppm FILE               writes the window's picture to FILE (binary PPM); answers "ok"
 *   destroy                destroys the window; answers "gone"
 *   quit                   ends (also at the end of input)
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static Display *dpy;
static Window win;

static XImage *grab(int *w, int *h) {
  XWindowAttributes a;
  if (!XGetWindowAttributes(dpy, win, &a)) return NULL;
  *w = a.width;
  *h = a.height;
  return XGetImage(dpy, win, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
}

int main(int argc, char **argv) {
  char line[256];
  if (argc < 2) return 2;
  dpy = XOpenDisplay(NULL);
  if (!dpy) {
    fprintf(stderr, "xwin_helper: no display\n");
    return 1;
  }
  if (strcmp(argv[1], "root") == 0) {
    win = DefaultRootWindow(dpy);
  } else if (strcmp(argv[1], "id") == 0) {
    if (argc < 3) return 2;
    win = (Window)strtoul(argv[2], NULL, 0);
  } else {
    if (argc < 3) return 2;
    win = XCreateSimpleWindow(dpy, DefaultRootWindow(dpy), 0, 0, (unsigned)atoi(argv[1]), (unsigned)atoi(argv[2]), 0,
                              BlackPixel(dpy, DefaultScreen(dpy)), BlackPixel(dpy, DefaultScreen(dpy)));
    XSelectInput(dpy, win, StructureNotifyMask);
    XMapWindow(dpy, win);
    for (;;) {
      XEvent ev;
      XNextEvent(dpy, &ev);
      if (ev.type == MapNotify) break;
    }
  }
  printf("0x%lx\n", (unsigned long)win);
  fflush(stdout);
  while (fgets(line, sizeof line, stdin)) {
    int a = 0, b = 0, c = 0, d = 0, s = 0;
    if (strncmp(line, "size", 4) == 0) {
      XWindowAttributes at;
      XGetWindowAttributes(dpy, win, &at);
      printf("%d %d\n", at.width, at.height);
    } else if (sscanf(line, "resize %d %d", &a, &b) == 2) {
      XResizeWindow(dpy, win, (unsigned)a, (unsigned)b);
      XSync(dpy, False);
      printf("ok\n");
    } else if (strncmp(line, "colours", 7) == 0) {
      int w, h, n = 0;
      static unsigned long seen[4096];
      XImage *img = grab(&w, &h);
      if (img) {
        for (int y = 0; y < 64; ++y)
          for (int x = 0; x < 64; ++x) {
            unsigned long p = XGetPixel(img, x * w / 64, y * h / 64) & 0xFFFFFF;
            int k = 0;
            while (k < n && seen[k] != p) ++k;
            if (k == n) seen[n++] = p;
          }
        XDestroyImage(img);
      }
      printf("%d\n", n);
    } else if (sscanf(line, "pixel %d %d", &a, &b) == 2) {
      int w, h;
      XImage *img = grab(&w, &h);
      printf("%06lx\n", img && a < w && b < h ? XGetPixel(img, a, b) & 0xFFFFFF : 0ul);
      if (img) XDestroyImage(img);
    } else if (sscanf(line, "blocks %d %d %d %d %d", &s, &a, &b, &c, &d) == 5 && s > 0) {
      int w, h, bad = 0, total = 0;
      XImage *img = grab(&w, &h);
      if (img) {
        for (int by = b - b % s; by + s <= b + d && by + s <= h; by += s)
          for (int bx = a - a % s; bx + s <= a + c && bx + s <= w; bx += s) {
            unsigned long first = XGetPixel(img, bx, by) & 0xFFFFFF;
            int same = 1;
            for (int y = 0; y < s && same; ++y)
              for (int x = 0; x < s && same; ++x) same = (XGetPixel(img, bx + x, by + y) & 0xFFFFFF) == first;
            bad += !same;
            ++total;
          }
        XDestroyImage(img);
      }
      printf("%d %d\n", bad, total);
    } else if (strncmp(line, "extent", 6) == 0) {
      int w, h, l = -1, t = -1, r = -1, bt = -1;
      XImage *img = grab(&w, &h);
      if (img) {
        unsigned long border = XGetPixel(img, 0, 0) & 0xFFFFFF;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            if ((XGetPixel(img, x, y) & 0xFFFFFF) == border) continue;
            if (l < 0 || x < l) l = x;
            if (r < 0 || x > r) r = x;
            if (t < 0) t = y;
            bt = y;
          }
        XDestroyImage(img);
      }
      printf("%d %d %d %d\n", l, t, r, bt);
    } else if (strncmp(line, "ppm ", 4) == 0) {
      int w, h, ok = 0;
      char *name = line + 4;
      name[strcspn(name, "\n")] = 0;
      XImage *img = grab(&w, &h);
      FILE *f = img ? fopen(name, "wb") : NULL;
      if (f) {
        fprintf(f, "P6\n%d %d\n255\n", w, h);
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            unsigned long p = XGetPixel(img, x, y);
            unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            fwrite(rgb, 1, 3, f);
          }
        ok = fclose(f) == 0;
      }
      if (img) XDestroyImage(img);
      printf("%s\n", ok ? "ok" : "failed");
    } else if (strncmp(line, "destroy", 7) == 0) {
      XDestroyWindow(dpy, win);
      XSync(dpy, False);
      printf("gone\n");
    } else if (strncmp(line, "quit", 4) == 0) {
      break;
    } else {
      printf("?\n");
    }
    fflush(stdout);
  }
  XCloseDisplay(dpy);
  return 0;
}
