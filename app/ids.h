// The resource ids of the main window: its controls, its menu commands and the
// notification codes the lists send with a command.
#pragma once

namespace orna {

enum ControlId : int {
  ID_OK = 1,
  ID_CANCEL = 2,
  ID_GROUP_LIST = 112,
  ID_ADD_GROUP = 113,
  ID_DELETE_GROUP = 114,
  ID_EDIT_GROUP = 115,
  ID_RECEIVE_LIST = 116,
  ID_SEND_LIST = 117,
  ID_FRAME_SUMMARY = 118,
  ID_FRAME_PANEL = 119,
  ID_ASCII_LABEL = 120,
  ID_SEGMENT_TEXT = 121,
  ID_LINK_LABEL = 122,
  ID_CPU_LABEL = 123,
  ID_LABEL_BOX = 124,
  ID_TYPE_LIST = 601,
  // The windows themselves.
  ID_MAIN_WINDOW = 100,
  ID_MENU_BAR = 400,
  ID_TYPE_DIALOG = 800,
};

enum CommandId : int {
  CMD_INSERT_KEY = 150,
  CMD_DELETE_KEY = 151,
  CMD_NEW = 401,
  CMD_OPEN = 402,
  CMD_SAVE = 404,
  CMD_SAVE_AS = 405,
  CMD_PRINT = 406,
  CMD_EXIT = 407,
  CMD_CONNECT = 411,
  CMD_DISCONNECT = 412,
  CMD_READ = 413,
  CMD_WRITE = 414,
  CMD_UNUSED_415 = 415,
  CMD_WRITE_FRAME_AREA_1 = 416,
  CMD_BASIC_PARAMS = 417,
  CMD_PORT = 418,
  CMD_ABOUT = 419,
  CMD_SELECT_TYPE = 420,
  CMD_REMOTE = 421,
  CMD_MAIL_SETTINGS = 422,
  CMD_ADDRESS_BOOK = 423,
  CMD_MESSAGES = 424,
  CMD_MEMORY = 425,
  CMD_SCAN = 426,    // true from its window: a slot was chosen for WINDOW_SLOT_READ
  CMD_VERIFY = 430,  // beside Read in the Online menu
  CMD_PREVIEW = 450,
  CMD_PLANT = 455,  // a plant list in a window of its own
  CMD_UNDO = 460,
  CMD_REDO = 461,
  CMD_RECENT_FILES = 469,  // the File menu's submenu of recent files
  CMD_RECENT_FILE = 470,   // its items: 470 the latest file .. 477
  CMD_CLEAR_RECENT = 478,  // its last item: the list emptied
};

// The windows the main window opens that no command of their own names.
enum WindowId : int {
  WINDOW_FRAME_EDITOR = 900,
  WINDOW_GROUP_EDITOR = 901,  // acts on the selection's editMode
  WINDOW_SLOT_READ = 902,     // reads the slot the scan chose, as the Read dialog would
  WINDOW_TRY_FRAME = 903,     // the frame the panel shows, tried offline
};

// What a list or the group list reports with its command.
enum NotifyCode : int {
  NOTIFY_NONE = 0,
  NOTIFY_SELCHANGE = 1,
  NOTIFY_DBLCLK = 2,
  NOTIFY_SETFOCUS = 4,
};

// The `selectedList` values of the editor selection.
inline constexpr int kReceiveList = 2;
inline constexpr int kSendList = 1;

}  // namespace orna
