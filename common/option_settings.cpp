// The Option key: one table of values, in their stored order, drives load and save.
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "settings.h"
#include "settings_registry.h"

namespace {

// Moves the option half of the record between memory and the registry. LoadOptions allocates the
// buffers first, then walks kOptionValues and the per-channel table, finding each field's address
// and letting ReadOption store the registry value or the default there. SaveOptions walks the same
// tables through WriteOption, so a new row is both loaded and saved. A null address means the
// value is skipped. The brush and the font quality are derived during the load, as soon as the
// value they depend on has been read.
constexpr DWORD kFileChars = MAX_PATH;
// Limits the height in either direction: -500 and 500 are accepted, 501 is not.
constexpr LONG kMaxFontHeight = 500;

enum class OptionKind {
  word,          // a 4-byte field
  text,          // a MAX_PATH buffer
  playerOption,  // "ExternalPlayerOption": three flags in one word
  font,          // "<name>Font" / "Hight" / "Weight" / "Decorate"
};

struct OptionValue {
  LPCWSTR name;
  // For playerOption this is the whole record, because one stored word fills three separate
  // fields.
  OptionKind kind;
  // The field in the record, nullptr when this program has no such field.
  void* (*field)(AppSettings& settings);
  DWORD defaultWord;  // words; a font's default height
  LONG defaultWeight;  // fonts
  LPCWSTR defaultText;
};

// Stands for a default the program's description gives (ProgramDefaultWord).
constexpr DWORD kProgramDefault = 0;

// Drops the field's type, so that lambdas over LONG, DWORD, text and font members all fit the one
// function pointer type in the table.
template <class Field>
void* Address(Field* field) { return field; }

const OptionValue kOptionValues[] = {
    {u"Clock24HR", OptionKind::word, [](AppSettings& s) -> void* { return Clock24HRField(s); }, 1, 0, nullptr},
    {u"AlarmMaxVolume", OptionKind::word, [](AppSettings& s) { return Address(&s.AlarmMaxVolume); }, 0xFFFFFFFF, 0, nullptr},
    {u"AlarmMinVolume", OptionKind::word, [](AppSettings& s) { return Address(&s.AlarmMinVolume); }, 0x0CCC0CCC, 0, nullptr},
    {u"AlarmMaxRepeat", OptionKind::word, [](AppSettings& s) { return Address(&s.AlarmMaxRepeat); }, 25, 0, nullptr},
    {u"AlarmLengthSec", OptionKind::word, [](AppSettings& s) { return Address(&s.AlarmLengthSec); }, 50, 0, nullptr},
    {u"AlarmFadeinSec", OptionKind::word, [](AppSettings& s) { return Address(&s.AlarmFadeinSec); }, 30, 0, nullptr},
    {u"ExternalPlayer", OptionKind::text, [](AppSettings& s) { return Address(s.ExternalPlayer); }, 0, 0, u"\\windows\\wmplayer.exe %1"},
    {u"ExternalPlayerOption", OptionKind::playerOption, [](AppSettings& s) { return Address(&s); }, kProgramDefault, 0, nullptr},
    {u"ColorDate", OptionKind::word, [](AppSettings& s) -> void* { return ColorDateField(s); }, 0, 0, nullptr},
    {u"ColorTime", OptionKind::word, [](AppSettings& s) { return Address(&s.ColorTime); }, 0, 0, nullptr},
    {u"ColorSec", OptionKind::word, [](AppSettings& s) { return Address(&s.ColorSec); }, 0, 0, nullptr},
    {u"ColorOther", OptionKind::word, [](AppSettings& s) { return Address(&s.ColorOther); }, 0, 0, nullptr},
    {u"ColorBack", OptionKind::word, [](AppSettings& s) { return Address(&s.ColorBack); }, 0x00FFFFFF, 0, nullptr},
    {u"ClearTypeEnable", OptionKind::word, [](AppSettings& s) { return Address(&s.ClearTypeEnable); }, 0, 0, nullptr},
    {u"ClockDate", OptionKind::font, [](AppSettings& s) -> void* { return ClockDateFontField(s); }, static_cast<DWORD>(-20), 400, nullptr},
    {u"ClockTime", OptionKind::font, [](AppSettings& s) { return Address(s.ClockTimeFont); }, kProgramDefault, 800, nullptr},
    {u"ClockSec", OptionKind::font, [](AppSettings& s) { return Address(s.ClockSecFont); }, kProgramDefault, 800, nullptr},
    {u"ClockOther", OptionKind::font, [](AppSettings& s) { return Address(s.ClockOtherFont); }, static_cast<DWORD>(-12), 400, nullptr},
    {u"DisplayRefreshMs", OptionKind::word, [](AppSettings& s) { return Address(&s.DisplayRefreshMs); }, 1000, 0, nullptr},
};

// Per-channel values, read and written for channel 0..3 in turn. AlarmCurrentVolume's
// default is the wave-out volume at load time, read by LoadOptions only when it is needed.
const OptionValue kChannelValues[] = {
    {u"AlarmIntervalMin", OptionKind::word, nullptr, 5, 0, nullptr},
    {u"AlarmVolume", OptionKind::word, nullptr, 0, 0, nullptr},
    {u"AlarmCurrentVolume", OptionKind::word, nullptr, 0, 0, nullptr},
    {u"AlarmFile", OptionKind::text, nullptr, 0, 0, nullptr},
};

// The index is the row number in kChannelValues, so the cases must follow that table's order. A
// row inserted there without a matching case would send a value to the wrong field.
void* ChannelField(AppSettings& s, int index, AlarmChannel ch) {
  switch (index) {
    case 0: return &s.AlarmIntervalMin[ch];
    case 1: return &s.AlarmVolume[ch];
    case 2: return &s.AlarmCurrentVolume[ch];
    default: return s.AlarmFile[ch];
  }
}

// Compares the characters, since equal literals need not share one address.
bool IsName(LPCWSTR a, LPCWSTR b) { return std::u16string_view(a) == std::u16string_view(b); }

// `value` with the default that differs per program taken from the description.
OptionValue WithProgramDefault(OptionValue value) {
  const ProgramDescription& program = Program();
  if (IsName(value.name, u"ExternalPlayerOption")) value.defaultWord = program.externalPlayerOptionDefault;
  if (IsName(value.name, u"ClockTime")) value.defaultWord = static_cast<DWORD>(program.clockTimeHightDefault);
  if (IsName(value.name, u"ClockSec")) value.defaultWord = static_cast<DWORD>(program.clockSecHightDefault);
  return value;
}

// Copies bytes because the target may be a LONG, a DWORD or a COLORREF behind a void pointer; the
// field must be four bytes wide.
void StoreWord(void* field, DWORD value) { std::memcpy(field, &value, sizeof value); }
DWORD LoadWord(const void* field) {
  DWORD value;
  std::memcpy(&value, field, sizeof value);
  return value;
}

void ApplyClearType(AppSettings& s) {
  const BYTE quality = s.ClearTypeEnable != 0 ? CLEARTYPE_QUALITY : DEFAULT_QUALITY;
  for (int i = 0; i < FontFieldCount(); ++i) FontField(s, i)->lfQuality = quality;
}

void ReadFont(HKEY key, const OptionValue& value, LOGFONTW* font) {
  WCHAR name[32];
  JoinValueName(name, value.name, u"Font");
  ReadTextValue(key, name, font->lfFaceName, LF_FACESIZE, u"Tahoma");
  const LONG defaultHeight = static_cast<LONG>(value.defaultWord);
  JoinValueName(name, value.name, u"Hight");
  LONG height = static_cast<LONG>(ReadDwordValue(key, name, value.defaultWord));
  // The value is widened before taking the absolute value, because the most negative LONG has no
  // positive counterpart in 32 bits. A stored 600 falls back to the row's default height.
  if (std::llabs(static_cast<long long>(height)) > kMaxFontHeight) height = defaultHeight;
  font->lfHeight = height;
  JoinValueName(name, value.name, u"Weight");
  font->lfWeight = static_cast<LONG>(ReadDwordValue(key, name, static_cast<DWORD>(value.defaultWeight)));
  JoinValueName(name, value.name, u"Decorate");
  // Bit 0 is italic, bit 1 underline and bit 2 strike-out, so 5 gives italic and strike-out
  // without underline. WriteFont packs the same bits.
  const DWORD decorate = ReadDwordValue(key, name, 0);
  font->lfItalic = decorate & 1;
  font->lfUnderline = (decorate >> 1) & 1;
  font->lfStrikeOut = (decorate >> 2) & 1;
}

void WriteFont(HKEY key, const OptionValue& value, const LOGFONTW* font) {
  WCHAR name[32];
  JoinValueName(name, value.name, u"Font");
  WriteTextValue(key, name, font->lfFaceName, LF_FACESIZE);
  JoinValueName(name, value.name, u"Hight");
  WriteDwordValue(key, name, static_cast<DWORD>(font->lfHeight));
  JoinValueName(name, value.name, u"Weight");
  WriteDwordValue(key, name, static_cast<DWORD>(font->lfWeight));
  JoinValueName(name, value.name, u"Decorate");
  WriteDwordValue(key, name, (font->lfItalic ? 1u : 0u) | (font->lfUnderline ? 2u : 0u) |
                                 (font->lfStrikeOut ? 4u : 0u));
}

// The name is passed apart from the row because per-channel values add the channel to it. The
// record itself is used just for playerOption; the other kinds write through the field pointer.
void ReadOption(HKEY key, const OptionValue& value, LPCWSTR name, void* field, AppSettings& s) {
  switch (value.kind) {
    case OptionKind::word:
      StoreWord(field, ReadDwordValue(key, name, value.defaultWord));
      break;
    case OptionKind::text:
      ReadTextValue(key, name, static_cast<WCHAR*>(field), kFileChars, value.defaultText);
      break;
    case OptionKind::playerOption: {
      // Three bits of the low byte are used. A stored 6 turns the file association off and the
      // other two flags on; WriteOption rebuilds the word from these flags alone, so other bits do
      // not survive a save.
      const DWORD bits = ReadDwordValue(key, name, value.defaultWord) & 0xFF;
      s.UseFileAssociation = bits & 1;
      s.VolumePersistent = (bits >> 1) & 1;
      s.ForegroundBack = (bits >> 2) & 1;
      break;
    }
    case OptionKind::font:
      ReadFont(key, value, static_cast<LOGFONTW*>(field));
      break;
  }
}

void WriteOption(HKEY key, const OptionValue& value, LPCWSTR name, void* field, AppSettings& s) {
  switch (value.kind) {
    case OptionKind::word:
      WriteDwordValue(key, name, LoadWord(field));
      break;
    case OptionKind::text:
      WriteTextValue(key, name, static_cast<const WCHAR*>(field), kFileChars);
      break;
    case OptionKind::playerOption:
      WriteDwordValue(key, name, (s.UseFileAssociation ? 1u : 0u) | (s.VolumePersistent ? 2u : 0u) |
                                     (s.ForegroundBack ? 4u : 0u));
      break;
    case OptionKind::font:
      WriteFont(key, value, static_cast<const LOGFONTW*>(field));
      break;
  }
}


void AllocateOptionBuffers(AppSettings& s) {
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) s.AlarmFile[ch] = new WCHAR[kFileChars]();
  s.ExternalPlayer = new WCHAR[kFileChars]();
  for (int i = 0; i < FontFieldCount(); ++i) {
    *FontSlot(s, i) = new LOGFONTW();
    SetDefaultFont(FontField(s, i));
  }
}

DWORD CurrentWaveVolume() {
  DWORD volume = 0;
  // Without a sound server there is no current volume: take full volume, as "Maximum" does.
  if (waveOutGetVolume(nullptr, &volume) != MMSYSERR_NOERROR) volume = 0xFFFFFFFF;
  return volume;
}

}  // namespace

void SetDefaultFont(LOGFONTW* font) {
  font->lfCharSet = DEFAULT_CHARSET;
  font->lfOutPrecision = 0;
  font->lfClipPrecision = 0;
  font->lfQuality = 0;
  font->lfPitchAndFamily = 0;
  // Clears the whole face name first, so the six characters copied next are followed by a
  // terminator. Height, weight and style are left as they were.
  std::char_traits<WCHAR>::assign(font->lfFaceName, LF_FACESIZE, 0);
  std::char_traits<WCHAR>::copy(font->lfFaceName, u"Tahoma", 6);
}

void LoadOptions(AppSettings& settings) {
  AllocateOptionBuffers(settings);
  HKEY key = OpenSettingsKey(Program().optionKey);
  // A key that cannot be opened reads as empty: every value takes its default, so the
  // program never runs with a zero refresh period or empty alarm files.
  for (const OptionValue& entry : kOptionValues) {
    const OptionValue value = WithProgramDefault(entry);
    void* field = value.field(settings);
    if (field == nullptr) continue;
    ReadOption(key, value, value.name, field, settings);
    if (IsName(value.name, u"ColorBack")) settings.BackBrush = CreateSolidBrush(settings.ColorBack);
    if (IsName(value.name, u"ClearTypeEnable")) ApplyClearType(settings);
  }
  bool haveVolume = false;
  DWORD volumeNow = 0;
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    for (int i = 0; i < static_cast<int>(std::size(kChannelValues)); ++i) {
      OptionValue value = kChannelValues[i];
      WCHAR name[32];
      ChannelValueName(name, value.name, ch);
      WCHAR defaultFile[32];
      if (value.kind == OptionKind::text) {
        WCHAR stem[32];
        ChannelValueName(stem, u"\\windows\\alarm", ch + 1);
        JoinValueName(defaultFile, stem, u".wav");
        value.defaultText = defaultFile;
      }
      if (IsName(value.name, u"AlarmCurrentVolume")) {
        // The sound server is asked, once, only for a channel with no stored volume: reaching
        // it costs the start a connection that the first frame does not need.
        if (!TryReadDwordValue(key, name, &settings.AlarmCurrentVolume[ch])) {
          if (!haveVolume) volumeNow = CurrentWaveVolume();
          haveVolume = true;
          settings.AlarmCurrentVolume[ch] = volumeNow;
        }
        continue;
      }
      ReadOption(key, value, name, ChannelField(settings, i, ch), settings);
    }
  }
  if (key != nullptr) RegCloseKey(key);
}

void SaveOptions(AppSettings settings) {
  HKEY key = OpenSettingsKey(Program().optionKey);
  if (key == nullptr) return;
  for (const OptionValue& value : kOptionValues) {
    void* field = value.field(settings);
    // Buffers not allocated (a load that could not open the key) are not written.
    if (field != nullptr) WriteOption(key, value, value.name, field, settings);
  }
  for (AlarmChannel ch = 0; ch < ALARM_CHANNELS; ++ch) {
    for (int i = 0; i < static_cast<int>(std::size(kChannelValues)); ++i) {
      WCHAR name[32];
      ChannelValueName(name, kChannelValues[i].name, ch);
      void* field = ChannelField(settings, i, ch);
      if (field != nullptr) WriteOption(key, kChannelValues[i], name, field, settings);
    }
  }
  RegCloseKey(key);
}
