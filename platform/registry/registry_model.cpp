// Lookup of keys and values by name, without regard to case.
#include "registry_model.h"

namespace ce::registry {

namespace {

// Folds one unit to one unit, so a name keeps its length, which the size test in SameName relies
// on. U+00C9 becomes U+00E9; letters beyond Latin-1, such as Greek or Cyrillic, still differ by
// case.
char16_t FoldCase(char16_t c) {
  if (c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + 32);
  // Latin-1 capitals, except the multiplication sign.
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<char16_t>(c + 32);
  return c;
}

}  // namespace

// Two names give equal results here exactly when SameName holds, so the result can serve as a hash
// key, as ParseStore uses it.
std::u16string FoldedName(const std::u16string& name) {
  std::u16string folded = name;
  for (char16_t& c : folded) c = FoldCase(c);
  return folded;
}

bool SameName(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (FoldCase(a[i]) != FoldCase(b[i])) return false;
  }
  return true;
}

// The pointer leads into `values` and may dangle once a value is added or deleted.
const StoredValue* StoredKey::FindValue(const std::u16string& name) const {
  for (const StoredValue& value : values) {
    if (SameName(value.name, name)) return &value;
  }
  return nullptr;
}

void StoredKey::SetValue(StoredValue value) {
  for (StoredValue& existing : values) {
    if (SameName(existing.name, value.name)) {
      // The first spelling of a name stays, as a case-blind store keeps it.
      existing.type = value.type;
      existing.data = std::move(value.data);
      return;
    }
  }
  values.push_back(std::move(value));
}

bool StoredKey::DeleteValue(const std::u16string& name) {
  for (auto it = values.begin(); it != values.end(); ++it) {
    if (SameName(it->name, name)) {
      // Erasing invalidates the iterator, so the loop must end here; the other values keep their
      // order.
      values.erase(it);
      return true;
    }
  }
  return false;
}

const StoredKey* Store::FindKey(const std::u16string& path) const {
  for (const StoredKey& key : keys) {
    if (SameName(key.path, path)) return &key;
  }
  return nullptr;
}

StoredKey& Store::FindOrAddKey(const std::u16string& path) {
  for (StoredKey& key : keys) {
    if (SameName(key.path, path)) return key;
  }
  // Adding may move the whole vector, so references and pointers to keys obtained earlier must not
  // be used afterwards.
  keys.push_back(StoredKey{path, {}});
  return keys.back();
}

}  // namespace ce::registry
