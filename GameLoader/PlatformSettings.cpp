#include "PlatformSettings.h"

#include "PlatformFolder.h"

#include "Directories.h"
#include "FileIO.h"
#include "Text.h"
#include "XmlSafety.h"

#include <cstdio>
#include <tinyxml.h>

namespace {

constexpr char kRootName[] = "settings";
constexpr char kWindowIdKey[] = "twwindowid";
constexpr char kLoginSourceKey[] = "loginsource";
// A settings file is a few lines; anything this large is not one.
constexpr std::size_t kMaxSettingsBytes = 4u << 20;

// Line ends are normalised as the XML library does when it reads a file itself.
std::string NormaliseLineEnds(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The settings text as the reader takes it: not nested too deep for the XML library, and
// well-formed by its rules.
bool ParseDocument(const std::string& text, TiXmlDocument& document) {
    if (platform::MaxElementNesting(text) > platform::kMaxXmlNesting) return false;
    document.Parse(platform::PaddedForXmlParser(NormaliseLineEnds(text)).c_str(), nullptr, TIXML_DEFAULT_ENCODING);
    return !document.Error();
}

bool LoadDocument(const std::string& path, TiXmlDocument& document) {
    std::string text;
    if (!platform::ReadFileBounded(path, kMaxSettingsBytes, text)) return false;
    return ParseDocument(text, document);
}

// The text of the root's first element named key into output (left as it is when the
// element is empty); false when there is no root or no such element.
bool ValueIn(const TiXmlDocument& document, const char* key, std::wstring& output) {
    const TiXmlElement* root = document.RootElement();
    if (root == nullptr) return false;
    const TiXmlElement* element = root->FirstChildElement(key);
    if (element == nullptr) return false;
    const TiXmlNode* first = element->FirstChild();
    if (first != nullptr && first->ToText() != nullptr && first->Value() != nullptr) {
        output = platform::Utf8ToWide(first->Value());
    }
    return true;
}

bool SaveToString(const TiXmlDocument& document, std::string& text) {
    return platform::WriteToString([&](std::FILE* file) { return document.SaveFile(file); }, text);
}

// What the reader gives back of a value once saved: the XML library condenses white space.
std::wstring AsReadBack(const char* key, const std::wstring& value) {
    TiXmlDocument clean;
    auto* root = new TiXmlElement(kRootName);
    clean.LinkEndChild(root);
    auto* element = new TiXmlElement(key);
    root->LinkEndChild(element);
    element->LinkEndChild(new TiXmlText(platform::WideToUtf8(value)));
    std::string text;
    TiXmlDocument back;
    std::wstring readBack;
    if (!SaveToString(clean, text) || !ParseDocument(text, back) || !ValueIn(back, key, readBack)) return value;
    return readBack;
}

bool WriteSetting(const char* key, const std::wstring& value, const std::wstring& path) {
    const std::string narrowPath = platform::WideToMultiByte(CP_ACP, path);
    TiXmlDocument document;
    TiXmlElement* root = nullptr;
    if (!platform::PathFileExistsW(path)) {
        root = new TiXmlElement(kRootName);
        document.LinkEndChild(root);
    } else {
        if (!LoadDocument(narrowPath, document)) return false;
        root = document.RootElement();
        if (root == nullptr) return false;
    }
    TiXmlElement* element = root->FirstChildElement(key);
    if (element != nullptr) {
        element->Clear();
    } else {
        element = new TiXmlElement(key);
        root->LinkEndChild(element);
    }
    element->LinkEndChild(new TiXmlText(platform::WideToUtf8(value)));
    std::string text;
    if (!SaveToString(document, text)) return false;
    // The library may write an odd file back so that it reads differently (a declaration's
    // quoted value that swallowed markup is written with that markup unescaped). A result
    // that would not give this value back is not saved: the file, and the values it holds,
    // stay as they were, and the write fails.
    TiXmlDocument saved;
    std::wstring readBack;
    if (!ParseDocument(text, saved) || !ValueIn(saved, key, readBack)) return false;
    if (readBack != value && readBack != AsReadBack(key, value)) return false;
    // Saved through a temporary file, so an interrupted save never leaves a broken file.
    return platform::WriteFileAtomically(narrowPath, [&](std::FILE* file) {
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    });
}

bool ReadSetting(const char* key, const std::wstring& path, std::wstring& output) {
    TiXmlDocument document;
    if (!LoadDocument(platform::WideToMultiByte(CP_ACP, path), document)) return false;
    return ValueIn(document, key, output);
}

}  // namespace

std::wstring SettingsPath() {
    return PlatformFolder() + platform::kPathSeparator + L"setting.xml";
}

bool SetPlatformWindowId(const std::wstring& value, const std::wstring& path) {
    return WriteSetting(kWindowIdKey, value, path);
}

bool GetPlatformWindowId(const std::wstring& path, std::wstring& output) {
    return ReadSetting(kWindowIdKey, path, output);
}

bool SetLoginSource(const std::wstring& value, const std::wstring& path) {
    return WriteSetting(kLoginSourceKey, value, path);
}

bool GetLoginSource(const std::wstring& path, std::wstring& output) {
    return ReadSetting(kLoginSourceKey, path, output);
}
