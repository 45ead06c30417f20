// The console: standard output and standard input as the console units
// see them. It owns what only the console has: the line a record was shown
// on and not yet ended, the line control of each record, the block that
// standard input is read into and how it is read from a device or not,
// and whether the two console units share one device. What the streams
// are is fixed when the console is set up.
#pragma once

#include <cstddef>
#include <string_view>

namespace textio {

constexpr std::size_t CONSOLE_BUFFER_SIZE = 132;

class Console {
public:
    // Takes what the standard streams are: the two console units share one
    // device when both are character devices. No line is open, nothing is
    // read.
    void setUp();

    std::string_view name() const { return "CON"; }

    // Shows one record; its first character is line control. A full or
    // refused standard output is a WRITE error; one that has gone takes
    // the record away silently.
    void writeRecord(std::string_view record);

    // Ends an open line at the end of the program.
    void finishLine();

    // The first transfer of an input statement: on a shared console a
    // prompt left open is ended, so that the user types on the next line.
    void startInputStatement();

    // The next byte of standard input, reading a new block when the current
    // one is used up. Raises CANNOT_READ_INPUT, END_OF_INPUT or
    // INPUT_LINE_TOO_LONG as a read demands.
    unsigned char takeByte();

    // The record ended at `terminator` (CR or LF), just taken. On a
    // character device the rest of the block goes; from a file or pipe
    // everything up to and including the next LF. On a shared console the
    // line is no longer open.
    void endRecordAt(unsigned char terminator);

    // The end of an input statement: the rest of the current record goes,
    // unless a record end ended the statement's last value.
    void endInputStatement(bool atRecordEnd);

private:
    // What one read of standard input delivered, and how far it is scanned.
    struct InputBlock {
        unsigned char bytes[CONSOLE_BUFFER_SIZE + 1];  // room for an appended LF
        std::size_t position = 0;                      // the next byte to scan
        std::size_t valid = 0;                         // bytes of the block
    };

    bool shared_ = false;         // input and output are one device: reading ends the shown line
    bool inputIsDevice_ = false;  // a read gives one typed line
    bool lineOpen_ = false;       // a record is shown and its line not ended
    InputBlock input_;

    std::size_t readBlock();
    void nextBlock();
    void skipThroughLineFeed();
    void discardInput();
};

}  // namespace textio
