#pragma once

#include <QByteArrayView>
#include <QString>

// A strict one-pass check of JSON that builds nothing, and the decoding of
// one checked text where it lies. The grid file reader checks a whole file
// with it and makes the strings of the cells only when they are wanted: a
// report holds some hundred thousand.
//
//   JsonScanner scan(bytes);
//   scan.SkipSpace();
//   if (scan.Peek() == '"') { const char* text = scan.Position(); scan.Text(); ... DecodeJsonText(text); }
//   if (!scan.Value()) ... scan.Error(), scan.ErrorOffset()
class JsonScanner {
public:
    explicit JsonScanner(QByteArrayView bytes);

    // Where the scan stands; Peek() is '\0' at the end.
    const char* Position() const { return p_; }
    qsizetype Offset() const { return p_ - begin_; }
    bool AtEnd() const { return p_ == end_; }
    char Peek() const { return p_ < end_ ? *p_ : '\0'; }

    // Spaces, tabs and line breaks.
    void SkipSpace()
    {
        const char* p = p_;
        while (p < end_ && (*p == ' ' || *p == '\n' || *p == '\r' || *p == '\t'))
            ++p;
        p_ = p;
    }
    // Steps over c when it comes next (no space skipped).
    bool Consume(char c)
    {
        if (p_ < end_ && *p_ == c) {
            ++p_;
            return true;
        }
        return false;
    }

    // Each checks one value from the position (spaces before it skipped)
    // and steps past it; false, with the error set, when it is not valid.
    bool Value() { return Value(0); }
    bool Text();

    // Records the first error (what went wrong, at the position); always false.
    bool Fail(const char* what);
    // What went wrong ("" when nothing did) and where, counted from the start.
    QString Error() const { return QString::fromLatin1(error_ ? error_ : ""); }
    qsizetype ErrorOffset() const { return errorOffset_; }

private:
    bool Value(int depth);
    bool Object(int depth);
    bool Array(int depth);
    bool Number();
    bool Word(QByteArrayView word);
    bool Utf8Sequence();

    const char* begin_;
    const char* p_;
    const char* end_;
    const char* error_ = nullptr;
    qsizetype errorOffset_ = 0;
};

// The text whose opening quote is at `quote`, decoded; it must have passed
// JsonScanner::Text. When `after` is given it receives the position just
// past the closing quote.
QString DecodeJsonText(const char* quote, const char** after = nullptr);
