// Result codes of a transfer, as the host sees them.
#pragma once

namespace revadedi::result {

inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 1;       // file to send cannot be found or opened
inline constexpr int kBadName = 2;            // bad name, second name, kind differs
inline constexpr int kTooManyRecords = 3;     // above 32767 records, or unreadable
inline constexpr int kBadFieldLength = 4;     // field option: 0 or above 254
inline constexpr int kTooManyFields = 5;      // field option: more than 16
inline constexpr int kRecordTooLong = 6;      // field total too big, or long binary record
inline constexpr int kFieldsNotAllowed = 7;   // field option on a fixed-record kind
inline constexpr int kNoFieldLayout = 8;      // field-definition file missing or without layout
inline constexpr int kBadCommand = 9;         // bad command, option or line settings
inline constexpr int kReceiveTimeout = 51;
inline constexpr int kSendTimeout = 52;
inline constexpr int kNaksSent = 53;
inline constexpr int kNaksReceived = 54;
inline constexpr int kEotReceived = 55;
inline constexpr int kSendRunning = 60;
inline constexpr int kReceiveRunning = 61;
inline constexpr int kBadHeader = 70;
inline constexpr int kFileError = 71;
inline constexpr int kDiskFull = 72;
inline constexpr int kNoTimer = 74;
inline constexpr int kPortNotOpened = 75;
inline constexpr int kNameMismatch = 77;
inline constexpr int kAborted = 90;
inline constexpr int kBadHeaderLength = 99;   // header refused with NAK
inline constexpr int kNoWindow = 99;          // progress window cannot be created
inline constexpr int kBadOptionSign = 99;     // sign not followed by a letter

}  // namespace revadedi::result
