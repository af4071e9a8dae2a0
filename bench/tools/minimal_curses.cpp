// Reference for start-up time: the least a curses program does to show one line and wait.
#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  mvaddstr(0, 0, "minimal curses ready");
  refresh();
  getch();
  endwin();
  return 0;
}
