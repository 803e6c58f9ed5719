/*
 * Parses, edits and writes back a registry hive kept as the text of a .reg file. ParseRegistryHive
 * checks the header, turns each section into a key through CreateKeyFromFile and each value line
 * into a stored value through SetStoredValue. SerializeRegistryHive writes keys and values back in
 * their stored order. Every comparison of names goes through FoldRegistryName. Each key keeps its
 * values in a vector, with a parallel vector of folded names and, past 16 values, a hash index.
 * The hive indexes keys by folded path and keeps a set of every key and every ancestor of one.
 */
#include "RegistryHive.h"

#include "BackslashEscapes.h"
#include "Text.h"

#include <algorithm>
#include <clocale>
#include <cwctype>

namespace platform {
namespace {

constexpr char kHeader[] = "Windows Registry Editor Version 5.00";

// Names from the file are UTF-8 bytes, so they are widened before folding and compare alike with
// wide names given by callers.
std::wstring FoldedFromFile(std::string_view raw) { return FoldRegistryName(Utf8ToWide(raw)); }

// Quoted strings of the hive format; line breaks are written escaped so a value stays on
// its line.
constexpr EscapePair kStringEscapes[] = {{'\\', '\\'}, {'"', '"'}, {'\n', 'n'}, {'\r', 'r'}};

std::string Quote(std::string_view raw) { return "\"" + EscapeWith(raw, kStringEscapes) + "\""; }

// Reads a quoted string at text[i] (which holds the opening quote); i ends after the closing quote.
std::optional<std::string> Unquote(std::string_view text, std::size_t& i) {
    if (i >= text.size() || text[i] != '"') return std::nullopt;
    std::size_t close = i + 1;
    while (close < text.size() && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
    // When there is no closing quote the string is rejected and i is left unchanged.
    if (close >= text.size()) return std::nullopt;
    std::optional<std::string> content = UnescapeWith(text.substr(i + 1, close - i - 1), kStringEscapes);
    if (!content) return std::nullopt;
    i = close + 1;
    return content;
}

std::optional<StoredRegistryValue> ParseValueLine(std::string_view line) {
    StoredRegistryValue value;
    std::size_t i = 0;
    // The caller skips empty lines, so line[0] exists. "@" stands for the unnamed default value,
    // stored as an empty name. A quoted empty name is rejected so that it cannot be mistaken for
    // the default.
    if (line[0] == '@') {
        i = 1;
    } else {
        std::optional<std::string> name = Unquote(line, i);
        if (!name || name->empty()) return std::nullopt;
        value.name = std::move(*name);
    }
    if (i >= line.size() || line[i] != '=') return std::nullopt;
    ++i;
    // Everything after "dword:" up to the end of the line must be one to eight hex digits. That
    // always fits 32 bits; for example dword:0000002a gives 42.
    if (line.substr(i, 6) == "dword:") {
        const std::string digits(line.substr(i + 6));
        if (digits.empty() || digits.size() > 8 || !std::all_of(digits.begin(), digits.end(), ::isxdigit)) return std::nullopt;
        value.type = REG_DWORD;
        value.number = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
        return value;
    }
    std::optional<std::string> text = Unquote(line, i);
    // The closing quote must end the line; any text after it rejects the line.
    if (!text || i != line.size()) return std::nullopt;
    value.type = REG_SZ;
    value.text = std::move(*text);
    return value;
}

// Upper case by the Unicode tables, not by the process's locale.
wchar_t FoldCharacter(wchar_t c) {
    // ASCII letters are folded by hand so that the result never depends on a locale; for example
    // 'q' becomes 'Q'.
    if (c < 0x80) return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c;
    // The locale is created once, on the first non-ASCII character. If C.UTF-8 cannot be created,
    // non-ASCII characters are left as they are.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    return unicode != static_cast<locale_t>(nullptr) ? static_cast<wchar_t>(towupper_l(static_cast<wint_t>(c), unicode)) : c;
}

}  // namespace

std::wstring FoldRegistryName(std::wstring_view name) {
    std::wstring folded(name);
    // Folding is done one wchar_t at a time, so the folded name always has the same length as the
    // original.
    for (wchar_t& c : folded) c = FoldCharacter(c);
    return folded;
}

RegistryValue StoredRegistryValue::ToValue() const { return RegistryValue{Utf8ToWide(name), type, Utf8ToWide(text), number}; }

std::wstring RegistryKeyData::Path() const { return Utf8ToWide(m_strPath); }

std::vector<RegistryValue> RegistryKeyData::Values() const {
    std::vector<RegistryValue> values;
    values.reserve(m_values.size());
    for (const StoredRegistryValue& value : m_values) values.push_back(value.ToValue());
    return values;
}

// Keys with more values than this get an index of their names.
constexpr std::size_t kIndexedValues = 16;

// Returns m_values.size() when the name is missing, which callers test as "not found". The index
// is used when there is one; otherwise the folded names are searched in order.
std::size_t RegistryKeyData::PositionOf(const std::wstring& folded) const {
    if (!m_index.empty()) {
        const auto it = m_index.find(folded);
        return it == m_index.end() ? m_values.size() : it->second;
    }
    return static_cast<std::size_t>(std::find(m_folded.begin(), m_folded.end(), folded) - m_folded.begin());
}

// The index is rebuilt from m_folded, and with 16 names or fewer it stays empty so that lookups
// search linearly.
void RegistryKeyData::Reindex() {
    m_index.clear();
    if (m_folded.size() <= kIndexedValues) return;
    for (std::size_t i = 0; i < m_folded.size(); ++i) m_index.emplace(m_folded[i], i);
}

const StoredRegistryValue* RegistryKeyData::FindValue(const std::wstring& name) const {
    const std::size_t position = PositionOf(FoldRegistryName(name));
    return position < m_values.size() ? &m_values[position] : nullptr;
}

void RegistryKeyData::SetValue(const RegistryValue& value) {
    SetStoredValue(StoredRegistryValue{WideToUtf8(value.name), value.type, WideToUtf8(value.text), value.number});
}

// The name is folded from its file bytes. A value whose folded name matches an existing one
// replaces it: setting "COLOR" over "Color" keeps "Color" and its position.
void RegistryKeyData::SetStoredValue(StoredRegistryValue value) {
    std::wstring folded = FoldedFromFile(value.name);
    const std::size_t position = PositionOf(folded);
    if (position < m_values.size()) {
        value.name = m_values[position].name;
        m_values[position] = std::move(value);
        return;
    }
    m_values.push_back(std::move(value));
    m_folded.push_back(std::move(folded));
    // When an index already exists it gets one new entry. The value that takes the count past
    // kIndexedValues (the 17th) builds the index for the first time.
    if (!m_index.empty()) {
        m_index.emplace(m_folded.back(), m_values.size() - 1);
    } else if (m_folded.size() > kIndexedValues) {
        Reindex();
    }
}

bool RegistryKeyData::DeleteValue(const std::wstring& name) {
    const std::size_t position = PositionOf(FoldRegistryName(name));
    if (position >= m_values.size()) return false;
    // Erasing shifts the positions of every later value, so the whole index is rebuilt. That also
    // drops the index once the count falls to 16 or fewer.
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(position));
    m_folded.erase(m_folded.begin() + static_cast<std::ptrdiff_t>(position));
    Reindex();
    return true;
}

bool RegistryHive::KeyExists(const std::wstring& path) const {
    // The empty path is the root, which always exists even with no section.
    return path.empty() || m_existing.contains(FoldRegistryName(path));
}

RegistryKeyData* RegistryHive::FindKey(const std::wstring& path) {
    const auto it = m_index.find(FoldRegistryName(path));
    // The pointer points into m_keys, so it is invalidated when m_keys grows or is erased from.
    return it == m_index.end() ? nullptr : &m_keys[it->second];
}

RegistryKeyData& RegistryHive::CreateKey(const std::wstring& path) { return CreateKeyFromFile(WideToUtf8(path)); }

RegistryKeyData& RegistryHive::CreateKeyFromFile(std::string rawPath) {
    std::wstring folded = FoldedFromFile(rawPath);
    const auto it = m_index.find(folded);
    // A repeated section, in the file or by a later call, returns the existing key, so their
    // values merge into one key.
    if (it != m_index.end()) return m_keys[it->second];
    m_keys.emplace_back(std::move(rawPath));
    IndexKey(m_keys.size() - 1, std::move(folded));
    return m_keys.back();
}

// The folded path is registered with all its ancestors. For "A\B\C" the loop inserts "A\B\C",
// "A\B" and then "A", and it stops when rfind finds no earlier backslash.
void RegistryHive::IndexKey(std::size_t position, std::wstring folded) {
    // The key and every key above it exist from now on.
    for (std::size_t end = folded.size(); end != 0 && end != std::wstring::npos; end = folded.rfind(L'\\', end - 1)) {
        // An ancestor that is already present has all of its own ancestors present too, so the
        // walk can stop there.
        if (!m_existing.insert(folded.substr(0, end)).second) break;
    }
    m_index.emplace(std::move(folded), position);
}

bool RegistryHive::DeleteTree(const std::wstring& path) {
    if (!KeyExists(path)) return false;
    const std::wstring base = FoldRegistryName(path);
    // A key matches when it is the base itself or lies below it at a backslash boundary, so
    // deleting "A\B" keeps "A\BC". An empty base removes every key.
    std::erase_if(m_keys, [&](const RegistryKeyData& key) {
        const std::wstring folded = FoldedFromFile(key.RawPath());
        return base.empty() || folded == base || (folded.starts_with(base) && folded.size() > base.size() && folded[base.size()] == L'\\');
    });
    // Erasing shifted the positions of the keys. The key index and the set of existing paths are
    // rebuilt, so ancestors that existed only through deleted keys disappear.
    m_index.clear();
    m_existing.clear();
    for (std::size_t i = 0; i < m_keys.size(); ++i) IndexKey(i, FoldedFromFile(m_keys[i].RawPath()));
    return true;
}

std::optional<RegistryHive> ParseRegistryHive(const std::wstring& rootName, const std::string& utf8Text) {
    RegistryHive hive(rootName);
    const std::string root = WideToUtf8(rootName);
    const std::wstring foldedRoot = FoldRegistryName(rootName);
    std::string_view text = utf8Text;
    // A leading UTF-8 byte order mark is dropped.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    bool headerSeen = false;
    RegistryKeyData* current = nullptr;
    std::size_t start = 0;
    // Using <= reads a last line that has no newline. When the text ends in a newline, the extra
    // empty line is skipped.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line[0] == ';') continue;
        if (!headerSeen) {
            // The header must be the first line that is neither empty nor a ';' comment.
            if (line != kHeader) return std::nullopt;
            headerSeen = true;
        } else if (line[0] == '[') {
            // Sections that start with '-' are rejected, and so is "[]", which is too short.
            if (line.back() != ']' || line.size() < 3 || line[1] == '-') return std::nullopt;
            const std::string_view full = line.substr(1, line.size() - 2);
            std::string path;
            // The root is compared without regard to case. With root HKEY_CURRENT_USER, the
            // section [hkey_current_user\Software] gives the path "Software". A section shorter
            // than the root fails this test.
            if (FoldedFromFile(full.substr(0, root.size())) != foldedRoot) return std::nullopt;
            if (full.size() > root.size()) {
                if (full[root.size()] != '\\') return std::nullopt;
                path = std::string(full.substr(root.size() + 1));
                // A trailing backslash or an empty part between two backslashes rejects the whole
                // file.
                if (path.empty() || path.back() == '\\' || path.find("\\\\") != std::string::npos) return std::nullopt;
            }
            current = &hive.CreateKeyFromFile(std::move(path));
        } else {
            // A value line before any section rejects the file.
            if (current == nullptr) return std::nullopt;
            std::optional<StoredRegistryValue> value = ParseValueLine(line);
            if (!value) return std::nullopt;
            // When a name repeats within a section, the later line replaces the earlier one.
            current->SetStoredValue(std::move(*value));
        }
    }
    if (!headerSeen) return std::nullopt;
    return hive;
}

std::string SerializeRegistryHive(const RegistryHive& hive) {
    std::string out = std::string(kHeader) + "\n";
    const std::string root = WideToUtf8(hive.RootName());
    for (const RegistryKeyData& key : hive.Keys()) {
        // A blank line comes before each section, and the root key's section is just [ROOT].
        out += "\n[" + root + (key.RawPath().empty() ? "" : "\\" + key.RawPath()) + "]\n";
        for (const StoredRegistryValue& value : key.StoredValues()) {
            out += value.name.empty() ? std::string("@") : Quote(value.name);
            if (value.type == REG_DWORD) {
                char digits[16];
                // A number is written as eight lower-case hex digits: 42 becomes 0000002a.
                std::snprintf(digits, sizeof(digits), "%08x", value.number);
                out += std::string("=dword:") + digits + "\n";
            } else {
                out += "=" + Quote(value.text) + "\n";
            }
        }
    }
    return out;
}

}  // namespace platform
