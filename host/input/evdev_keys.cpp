// Key codes of <linux/input-event-codes.h> to the virtual keys the framework
// handles: arrows, Enter, Escape, letters, digits, function keys and a few more
// (VK_F1 to VK_F12 are 0x70 to 0x7B).
#include <linux/input.h>

#include <windows.h>

#include "evdev_device.h"

namespace qhost {
namespace {

// Several evdev codes may share a virtual key: both KEY_ENTER and KEY_KPENTER give VK_RETURN, so
// the mapping cannot be reversed.
struct key_pair {
  unsigned nCode;
  unsigned nKey;
};

// Letters and digits are spelled out because evdev numbers them by keyboard position, not
// alphabetically: KEY_A is 30 but KEY_B is 48, and KEY_0 comes after KEY_9. Their virtual keys are
// simply the uppercase ASCII codes.
constexpr key_pair kKeys[] = {
    {KEY_UP, VK_UP},         {KEY_DOWN, VK_DOWN},      {KEY_LEFT, VK_LEFT},
    {KEY_RIGHT, VK_RIGHT},   {KEY_ENTER, VK_RETURN},   {KEY_KPENTER, VK_RETURN},
    {KEY_ESC, VK_ESCAPE},    {KEY_SPACE, VK_SPACE},    {KEY_BACKSPACE, VK_BACK},
    {KEY_TAB, VK_TAB},       {KEY_A, 'A'},             {KEY_B, 'B'},
    {KEY_C, 'C'},            {KEY_D, 'D'},             {KEY_E, 'E'},
    {KEY_F, 'F'},            {KEY_G, 'G'},             {KEY_H, 'H'},
    {KEY_I, 'I'},            {KEY_J, 'J'},             {KEY_K, 'K'},
    {KEY_L, 'L'},            {KEY_M, 'M'},             {KEY_N, 'N'},
    {KEY_O, 'O'},            {KEY_P, 'P'},             {KEY_Q, 'Q'},
    {KEY_R, 'R'},            {KEY_S, 'S'},             {KEY_T, 'T'},
    {KEY_U, 'U'},            {KEY_V, 'V'},             {KEY_W, 'W'},
    {KEY_X, 'X'},            {KEY_Y, 'Y'},             {KEY_Z, 'Z'},
    {KEY_0, '0'},            {KEY_1, '1'},             {KEY_2, '2'},
    {KEY_3, '3'},            {KEY_4, '4'},             {KEY_5, '5'},
    {KEY_6, '6'},            {KEY_7, '7'},             {KEY_8, '8'},
    {KEY_9, '9'},            {KEY_F1, 0x70},           {KEY_F2, 0x71},
    {KEY_F3, 0x72},          {KEY_F4, 0x73},           {KEY_F5, 0x74},
    {KEY_F6, 0x75},          {KEY_F7, 0x76},           {KEY_F8, 0x77},
    {KEY_F9, 0x78},          {KEY_F10, 0x79},          {KEY_F11, 0x7A},
    {KEY_F12, 0x7B},
};

}  // namespace

// Scans the table from the top and takes the first match, so the order of the rows does not matter
// as long as no evdev code is listed twice.
unsigned virtual_key_of(unsigned nCode) {
  for (const key_pair& k : kKeys)
    if (k.nCode == nCode) return k.nKey;
  // 0 is free to mean "not handled" because no row maps to it; a new row must keep it so.
  return 0;
}

}  // namespace qhost
