// Win32 implementation of the platform services.
#include "platform/platform.h"

#include <windows.h>

#include <cstring>

namespace textio::platform {
namespace {

constexpr DWORD STREAM_IDS[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};

HANDLE streams[3];
bool streamIsDevice[3];
TrapHandler trapHandler;

// x87 control word: 53-bit significand (PC = 10), round to nearest.
constexpr unsigned short X87_TRAPPING = 0x0272;  // invalid, zero divide, overflow unmasked
constexpr unsigned short X87_QUIET = 0x027F;     // everything masked
// MXCSR: round to nearest, flags clear; invalid (bit 7), zero divide (bit 9)
// and overflow (bit 10) unmasked.
constexpr unsigned MXCSR_TRAPPING = 0x1900;
constexpr unsigned MXCSR_QUIET = 0x1F80;

unsigned short x87Control() {
    unsigned short word;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}
void setX87Control(unsigned short word) { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(word)); }
unsigned mxcsr() {
    unsigned word;
    __asm__ volatile("stmxcsr %0" : "=m"(word));
    return word;
}
void setMxcsr(unsigned word) { __asm__ volatile("ldmxcsr %0" : : "m"(word)); }

// Which condition an SSE trap was: the unmasked flags of the MXCSR at the fault.
FpCondition conditionOfMxcsr(unsigned flags) {
    if (flags & 0x01) return FpCondition::INVALID;
    if (flags & 0x04) return FpCondition::DIVIDE_BY_ZERO;
    return FpCondition::OVERFLOWED;
}

LONG WINAPI onException(EXCEPTION_POINTERS* info) {
    FpCondition condition;
    switch (info->ExceptionRecord->ExceptionCode) {
    case EXCEPTION_FLT_OVERFLOW: condition = FpCondition::OVERFLOWED; break;
    case EXCEPTION_FLT_DIVIDE_BY_ZERO:
    case EXCEPTION_INT_DIVIDE_BY_ZERO: condition = FpCondition::DIVIDE_BY_ZERO; break;
    case EXCEPTION_FLT_INVALID_OPERATION: condition = FpCondition::INVALID; break;
    case STATUS_FLOAT_MULTIPLE_TRAPS:
    case STATUS_FLOAT_MULTIPLE_FAULTS: {
        unsigned flags = mxcsr();
        CONTEXT* context = info->ContextRecord;
        if (context && (context->ContextFlags & CONTEXT_EXTENDED_REGISTERS) == CONTEXT_EXTENDED_REGISTERS)
            std::memcpy(&flags, context->ExtendedRegisters + 24, sizeof flags);  // MXCSR in the FXSAVE image
        condition = conditionOfMxcsr(flags);
        break;
    }
    default: return EXCEPTION_CONTINUE_SEARCH;
    }
    // The report and the end of the run compute nothing in floating point;
    // quiet the unit anyway so that nothing traps a second time.
    setX87Control(X87_QUIET);
    setMxcsr(MXCSR_QUIET);
    trapHandler(condition);
    ExitProcess(1);
}

WriteFailure writeFailureOf(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return WriteFailure::DISK_FULL;
    case ERROR_ACCESS_DENIED:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return WriteFailure::ACCESS_DENIED;
    default: return WriteFailure::OTHER;
    }
}

WriteFailure writeAll(HANDLE handle, const char* bytes, std::size_t count) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return WriteFailure::OTHER;
    while (count > 0) {
        DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!WriteFile(handle, bytes, chunk, &written, nullptr)) return writeFailureOf(GetLastError());
        // A pipe in no-wait mode whose buffer is full takes nothing for
        // now; that is no refusal: try again once the reader has caught up.
        if (written == 0 && GetFileType(handle) == FILE_TYPE_PIPE) {
            Sleep(1);
            continue;
        }
        // A write that stores nothing and reports no reason ran out of room.
        if (written == 0) return GetLastError() ? writeFailureOf(GetLastError()) : WriteFailure::DISK_FULL;
        bytes += written;
        count -= written;
    }
    return WriteFailure::NONE;
}

OpenFailure openFailureOf(DWORD error) {
    // The codes by meaning, as a table.
    // clang-format off
    switch (error) {
    case 2: case 3: case 15: case 18: case 53: case 67: case 161: case 206:
        return OpenFailure::NOT_FOUND;
    case 5: case 16: case 65: case 82: case 83: case 108: case 132: case 158: case 167:
        return OpenFailure::ACCESS_DENIED;
    case 80: case 183:
        return OpenFailure::ALREADY_EXISTS;
    case 4:
        return OpenFailure::TOO_MANY_OPEN;
    default:
        if (error >= 19 && error <= 36) return OpenFailure::ACCESS_DENIED;
        return OpenFailure::INVALID;  // invalid requests, and every other reason
    }
    // clang-format on
}

}  // namespace

void startProcess(TrapHandler handler) {
    for (int i = 0; i < 3; ++i) {
        streams[i] = GetStdHandle(STREAM_IDS[i]);
        if (streams[i] == nullptr || streams[i] == INVALID_HANDLE_VALUE) {
            streamIsDevice[i] = true;
            continue;
        }
        DWORD type = GetFileType(streams[i]);
        streamIsDevice[i] = type == FILE_TYPE_CHAR || type == FILE_TYPE_UNKNOWN;
    }
    trapHandler = handler;
    AddVectoredExceptionHandler(1, onException);
    setX87Control(X87_TRAPPING);
    setMxcsr(MXCSR_TRAPPING);
}

// An x86 processor always takes the traps.
ConditionWatch conditionWatch() { return ConditionWatch::TRAPS; }

RaisedConditions takeRaisedConditions() {
    unsigned short x87Status;
    __asm__ volatile("fnstsw %0" : "=m"(x87Status));
    // The same bits in both: invalid 0, zero divide 2, overflow 3.
    unsigned raised = (x87Status | mxcsr()) & 0x0D;
    __asm__ volatile("fnclex");
    setMxcsr(mxcsr() & ~0x3Fu);
    return {(raised & 0x01) != 0, (raised & 0x04) != 0, (raised & 0x08) != 0};
}

bool isCharacterDevice(StdStream stream) { return streamIsDevice[static_cast<int>(stream)]; }

long readInput(char* buffer, std::size_t room) {
    HANDLE input = streams[0];
    if (input == nullptr || input == INVALID_HANDLE_VALUE) return -1;
    DWORD got = 0;
    if (ReadFile(input, buffer, static_cast<DWORD>(room), &got, nullptr)) return static_cast<long>(got);
    return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
}

void discardTypedInput() {
    HANDLE input = streams[0];
    if (streamIsDevice[0] && input != nullptr && input != INVALID_HANDLE_VALUE) FlushConsoleInputBuffer(input);
}

WriteFailure writeStream(StdStream stream, const char* bytes, std::size_t count) {
    return writeAll(streams[static_cast<int>(stream)], bytes, count);
}

WriteFailure writeFile(FileHandle file, const char* bytes, std::size_t count) {
    return writeAll(reinterpret_cast<HANDLE>(file), bytes, count);
}

bool nameExists(const char* name) { return GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES; }

OpenFailure openFile(const char* name, bool createNew, Access access, FileHandle& file) {
    DWORD desired = access == Access::READ_WRITE  ? GENERIC_READ | GENERIC_WRITE
                    : access == Access::READ_ONLY ? GENERIC_READ
                                                  : GENERIC_WRITE;
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE handle = CreateFileA(name, desired, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                                createNew ? CREATE_NEW : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return openFailureOf(GetLastError());
    file = reinterpret_cast<FileHandle>(handle);
    return OpenFailure::NONE;
}

std::optional<FileIdentity> identityOf(FileHandle file) {
    BY_HANDLE_FILE_INFORMATION information;
    if (!GetFileInformationByHandle(reinterpret_cast<HANDLE>(file), &information)) return std::nullopt;
    return FileIdentity{information.dwVolumeSerialNumber,
                        (std::uint64_t{information.nFileIndexHigh} << 32) | information.nFileIndexLow};
}

WriteFailure cutFile(FileHandle file, std::uint64_t position) {
    HANDLE handle = reinterpret_cast<HANDLE>(file);
    // Cutting at the current end changes nothing and succeeds whatever the access.
    LARGE_INTEGER size;
    if (GetFileSizeEx(handle, &size) && static_cast<std::uint64_t>(size.QuadPart) == position)
        return WriteFailure::NONE;
    LONG high = static_cast<LONG>(position >> 32);
    if (SetFilePointer(handle, static_cast<LONG>(position & 0xffffffff), &high, FILE_BEGIN) ==
            INVALID_SET_FILE_POINTER &&
        GetLastError() != NO_ERROR)
        return writeFailureOf(GetLastError());
    if (!SetEndOfFile(handle)) return writeFailureOf(GetLastError());
    return WriteFailure::NONE;
}

void closeFile(FileHandle file) { CloseHandle(reinterpret_cast<HANDLE>(file)); }

void exitProcess(int status) { ExitProcess(static_cast<UINT>(status)); }

namespace {
// The control words in force before the hold.
unsigned short heldX87Control;
unsigned heldMxcsr;
}  // namespace

void holdTraps() {
    heldX87Control = x87Control();
    heldMxcsr = mxcsr();
    setX87Control(static_cast<unsigned short>(heldX87Control | 0x3F));
    setMxcsr((heldMxcsr | 0x1F80) & ~0x3Fu);
}

void releaseTraps() {
    setX87Control(heldX87Control);  // also clears what the conversion raised
    setMxcsr(heldMxcsr & ~0x3Fu);
}

}  // namespace textio::platform
