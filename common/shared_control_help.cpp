// SharedControlHelp: built once from the program's description (its numbers, its name,
// its display fonts), kept for the whole process.
#include "shared_control_help.h"

#include <deque>
#include <iterator>
#include <string>
#include <vector>

#include "program_description.h"
#include "shell_ids.h"

namespace {

constexpr int kNoId = kHelpNoId;

// Both parts are built into longer texts: `name` starts one, as in "Time weight", and `what`
// stands inside a sentence, so it keeps its article and small letter.
struct FontRowWords {
  const WCHAR* name;  // as a row's controls are named: "Time typeface"
  const WCHAR* what;  // what the row sets the font of
};
constexpr FontRowWords kDateRow = {u"Date", u"the date line"};
constexpr FontRowWords kOtherRows[] = {
    {u"Time", u"the large time"}, {u"Seconds", u"the seconds"}, {u"Other text", u"the panel's other texts"}};

// The rows hold bare pointers into `texts_`, so a copy of this object would still point at the
// texts of the first one.
class SharedHelp {
 public:
  // Reads Program() throughout, so DescribeProgram must have run before: until then the
  // description pointer is null.
  SharedHelp() {
    AddOption(Program().optionControls);
    AddFont();
    AddAbout();
  }
  // The span views `rows_` directly. It stays valid because rows are added only during
  // construction.
  std::span<const ControlHelp> rows() const { return rows_; }

 private:
  // Texts made here live as long as the rows (a deque never moves what it holds).
  const WCHAR* Keep(std::u16string text) { return texts_.emplace_back(std::move(text)).c_str(); }

  // The pointers are stored as they come, so a text must be a literal, belong to the description
  // or go through Keep. A skipped row may leave its kept texts unused in `texts_`, since the
  // arguments are made before the id is tested.
  void Add(HelpWindow w, int id, const WCHAR* name, const WCHAR* description) {
    if (id == 0) return;  // the program has no such control
    rows_.push_back({w, {id, 0, 0, 0}, nullptr, name, description, nullptr});
  }
  // With no id to go by, such a row is told apart by its window and `text`.
  void Label(HelpWindow w, const WCHAR* text, const WCHAR* description) {
    rows_.push_back({w, {kNoId, 0, 0, 0}, text, nullptr, description, nullptr});
  }

  // The label rows are added whatever the program has, while a control whose id is 0 gets no row.
  // A description with both hour radio ids 0 still yields the "Time Format" row.
  void AddOption(const OptionDialogControls& c) {
    const HelpWindow w = HelpWindow::option;
    Label(w, u"Volume", u"The loudest and the quietest volume an alarm uses, as levels 0 to 20");
    Add(w, c.maxTestButton, u"Test the maximum volume", u"Plays the alarm sound at the maximum level");
    Add(w, c.maxLevelList, u"Maximum volume level", u"The level of the volume choice Maximum, where a fade-in ends");
    Add(w, c.minTestButton, u"Test the minimum volume", u"Plays the alarm sound at the minimum level");
    Add(w, c.minLevelList, u"Minimum volume level", u"The level of the volume choice Minimum, where a fade-in starts");
    Label(w, u"Fade-in Duration (sec)", u"How long a fade-in takes");
    Add(w, c.fadeinEdit, u"Fade-in duration, seconds", u"Seconds a fade-in takes from the minimum to the maximum level, 1 to 999");
    Label(w, u"Alarm Length (sec)", u"How long one ringing lasts");
    Add(w, c.lengthEdit, u"Alarm length, seconds", u"Seconds one ringing lasts before it stops by itself, 1 to 999");
    Label(w, u"Snooze Repeat", u"How many times an alarm rings in one run");
    Add(w, c.repeatEdit, u"Rings per alarm", u"How many times an alarm rings in one run, the first included, 1 to 999");
    Label(w, u"External Player", u"How a sound file the program does not play itself is played");
    Add(w, c.associationBox, nullptr,
        u"Plays a sound file with the program the desktop opens its type with, instead of the command below");
    Add(w, c.playerEdit, u"External player command",
        u"The command that plays a sound file the program does not play itself; %1 stands for the file");
    Add(w, c.playerBrowseButton, u"Choose the external player", u"Opens a chooser to pick the player program");
    Add(w, c.volumeBox, nullptr, u"Leaves the alarm's volume in place after a sound played by another program");
    Add(w, c.foregroundBox, nullptr, u"Brings this window to the front again 3 seconds after a player was started");
    Label(w, u"Time Format", u"Whether the clock counts 12 or 24 hours");
    Add(w, c.hour12Radio, u"12-hour clock", u"Shows the time from 1:00 to 12:59 with AM and PM");
    Add(w, c.hour24Radio, u"24-hour clock", u"Shows the time from 0:00 to 23:59");
    Label(w, u"Background Color", u"The colour behind the panel's texts");
    Add(w, c.colorSwatch, u"Choose the background colour",
        u"Shows the panel's background colour; opens a colour chooser to change it");
  }

  void AddFont() {
    const HelpWindow w = HelpWindow::font;
    Add(w, Program().clearTypeBox, nullptr, u"Smooths the edges of the panel's texts");
    Label(w, u"Font", u"The typeface of each text below");
    Label(w, u"Bold", u"How bold each text below is");
    Label(w, u"Size", u"The size of each text below, in points");
    // Words and font rows are paired by index, so this list must keep the order of `fontRows`:
    // Date, Time, Seconds, Other text with a date font, and the last three without one. Row 0 is
    // then the large time.
    std::vector<FontRowWords> words;
    if (Program().fields.dateFont) words.push_back(kDateRow);
    words.insert(words.end(), std::begin(kOtherRows), std::end(kOtherRows));
    const std::span<const FontRow> rows = Program().fontRows;
    // Stops at the shorter of the two lists, so a surplus row or word is left out instead of being
    // read past the end.
    for (size_t r = 0; r < rows.size() && r < words.size(); ++r) {
      // Made into strings because two plain character pointers cannot be joined with +.
      const std::u16string name = words[r].name, what = words[r].what;
      // For the date row this makes "Date typeface" and "The typeface of the date line".
      Add(w, rows[r].faceList, Keep(name + u" typeface"), Keep(u"The typeface of " + what));
      Add(w, rows[r].weightList, Keep(name + u" weight"), Keep(u"How bold " + what + u" is"));
      Add(w, rows[r].sizeEdit, Keep(name + u" size"), Keep(u"The size of " + what + u" in points"));
      Add(w, rows[r].italicBox, Keep(name + u" italic"), Keep(u"Slants " + what));
      Add(w, rows[r].underlineBox, Keep(name + u" underline"), Keep(u"Underlines " + what));
      Add(w, rows[r].colorButton, Keep(name + u" colour"),
          Keep(u"Shows the colour of " + what + u"; opens a colour chooser to change it"));
    }
    // The row labels: "Date", "Time", "Sec", "Other".
    Label(w, u"Date", u"The font of the date line");
    Label(w, u"Time", u"The font of the large time");
    // This is the label's own text, separate from the "Seconds" in kOtherRows that names the row's
    // controls; changing one does not change the other.
    Label(w, u"Sec", u"The font of the seconds");
    Label(w, u"Other", u"The font of the panel's other texts");
  }

  // The second number of the id group counts the controls without a number from 0, so these rows
  // have to follow the template when its order changes.
  void AddAbout() {
    const HelpWindow w = HelpWindow::about;
    const std::u16string word = Program().word;
    // The template's controls without a number, in order: icon, name, notice.
    rows_.push_back({w, {kNoId, 0, 0, 0}, nullptr, Keep(word + u" icon"), u"The program's icon", nullptr});
    rows_.push_back({w, {kNoId, 1, 0, 0}, nullptr, nullptr, u"The program's name", nullptr});
    rows_.push_back({w, {kNoId, 2, 0, 0}, nullptr, Keep(u"About " + word),
                     u"What the program is, who made it, and that it is free to use and to share", nullptr});
    Add(w, shell_ids::kAboutVersionLine, u"Version", u"The program's version, then the version of the layer it runs on");
  }

  std::vector<ControlHelp> rows_;
  // A deque and not a vector: a short string can keep its characters inside the object, so moving
  // it on growth would leave the pointers in the rows dangling.
  std::deque<std::u16string> texts_;
};

}  // namespace

// Built at the first call, which must come after DescribeProgram. Later calls return the same rows
// and do not see a description given afterwards.
std::span<const ControlHelp> SharedControlHelp() {
  static const SharedHelp help;
  return help.rows();
}
