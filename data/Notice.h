#pragma once
#include <QString>

// A message for the user in both languages; the window shows the one of
// the interface language, morvane-cli prints the English one.
struct Notice {
    QString arabic;
    QString english;
    bool isEmpty() const { return english.isEmpty(); }
};
