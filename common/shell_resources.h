// The shell's resources both programs have in the same shape: the About box (103), menu
// 102 with its File and Tool pop-ups and the main menu bar, the Ok/Cancel menu and bar,
// the bars' labels. A program gives its numbers and names and its own resources (panel,
// Alarm, Option and Font dialogs, icon); the whole table comes back.
#pragma once

#include <string>
#include <vector>

#include "ceresource.h"
#include "windows.h"

// What differs between the programs' shell resources.
struct ShellResourceValues {
  const WCHAR* name;            // the About box's line, "About <name>" in caption and menu
  const WCHAR* notice;          // the About box's lines under the version
  SHORT iconWidth;              // the About box's icon and name widths
  SHORT nameWidth;
  WORD okCancelMenu;            // menu and menu bar of the Ok/Cancel bar
  UINT fileButton;              // the main bar's File drop-down
  UINT lockCommand;
  UINT allOnCommand;            // Start All / Enable All
  const WCHAR* allOnText;
  UINT allOffCommand;           // Stop All / Disable All
  const WCHAR* allOffText;
  UINT alarmCommand;
  UINT fontCommand;
  UINT fileLabel;               // the string numbers of the bars' labels
  UINT toolLabel;
  UINT alarmLabel;
  UINT okLabel;
  UINT cancelLabel;
};

class ShellResources {
 public:
  // `own` are the program's other entries; they come first in the table.
  ShellResources(const ShellResourceValues& values, std::vector<ResourceEntry> own);
  ShellResources(const ShellResources&) = delete;
  ShellResources& operator=(const ShellResources&) = delete;

  const ResourceTable& Table() const { return table_; }

 private:
  std::u16string aboutText_;
  DialogItemTemplate aboutItems_[4];
  DialogTemplate aboutDialog_;
  MenuItemTemplate fileItems_[4];
  MenuTemplate fileMenu_;
  MenuItemTemplate toolItems_[6];
  MenuTemplate toolMenu_;
  MenuItemTemplate mainItems_[3];
  MenuTemplate mainMenu_;
  MenuItemTemplate okCancelItems_[2];
  MenuTemplate okCancelMenu_;
  MenuBarButtonTemplate mainButtons_[4];
  MenuBarTemplate mainBar_;
  MenuBarButtonTemplate okCancelButtons_[2];
  MenuBarTemplate okCancelBar_;
  StringTemplate strings_[5];
  std::vector<ResourceEntry> entries_;
  ResourceTable table_;
};
