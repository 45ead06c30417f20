/*
 * Gives the ending that a kind of standard input adds to a test's name; the three unusable kinds
 * share "Closed".
 */
#include "support/cases.h"

namespace support {

const char* inputName(Input kind) {
    switch (kind) {
    case Input::Pipe: return "Pipe";
    case Input::File: return "File";
    case Input::Terminal: return "Terminal";
    case Input::Closed:
    case Input::Unreadable:
    case Input::ClosedAtTerminal: break;
    }
    return "Closed";
}

}  // namespace support
