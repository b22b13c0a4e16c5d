#pragma once

// What a result box shows of a list that may be far longer than the box: a roll of 32767 and
// 32767 dice makes half a megabyte of text, which no box shows and no tooltip should hold.

#include <QString>

class QLabel;

// Makes the label a result box, which screen readers read as its name and its whole value.
void MakeResultBox(QLabel* box);

// Puts `text` into the result box, broken into as many lines as the box is high: all of it
// when it fits, else as much as fits, ending with "…". The tooltip then holds a longer part,
// and screen readers the whole text. The box itself must not wrap.
void ShowResultText(QLabel* box, const QString& text);

// The whole value the result box holds, as screen readers read it.
[[nodiscard]] QString ResultBoxText(const QLabel* box);

// The start of the text, at most about 2,000 characters, ending with "…" when cut.
[[nodiscard]] QString CappedText(const QString& text);
