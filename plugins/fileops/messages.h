// The texts Filwright shows and logs. They are written here in UTF-8 and
// handed out in CP932, the host's encoding, with `%s` replaced in order.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace filwright {

// `text` (UTF-8, with `%s` placeholders) in CP932 with the CP932 `args` in place.
std::string message(std::string_view text, std::initializer_list<std::string_view> args = {});

namespace text {
// Asks for a file name; it has no placeholder, so message() needs no arguments.
inline constexpr std::string_view kNoFileName = "ファイル名を指定して下さい！";
inline constexpr std::string_view kCopying = "ファイルコピー実行中";
// Source first, target second. Arguments are filled in by position, so swapping them still
// compiles but reverses the meaning.
inline constexpr std::string_view kSourceToTarget = "%s  to  %s";
inline constexpr std::string_view kExcluded = "%s は除外しました。";
inline constexpr std::string_view kDuplicate = "%s はファイル名が重複しています。";
// Asks whether to overwrite an existing file, so it needs a yes or no answer; kAlreadyExists only
// states the fact.
inline constexpr std::string_view kAskOverwrite = "%s は既に存在します。\n\n 上書きしますか？";
inline constexpr std::string_view kAlreadyExists = "%s は既に存在します。";
// Asks whether to create the missing directory, while kDoesNotExist only reports that something is
// missing.
inline constexpr std::string_view kAskCreateDirectory = "%s は存在しません。\n\n ディレクトリを作成しますか？";
inline constexpr std::string_view kDoesNotExist = "%s は存在しません。";
// Success has three wordings: copied normally, copied over an existing file, and copied with
// creation. Failed and not copied are separate texts as well.
inline constexpr std::string_view kCopied = "%s は正常に複写されました。";
inline constexpr std::string_view kCopiedOver = "%s は上書複写されました。";
inline constexpr std::string_view kCopiedCreated = "%s は作成複写されました。";
inline constexpr std::string_view kCopyFailed = "%s の複写に失敗しました。";
inline constexpr std::string_view kNotCopied = "%s は複写されませんでした。";
// The same five outcomes as for copying, in the same order, worded for a move.
inline constexpr std::string_view kMoved = "%s は正常に移動されました。";
inline constexpr std::string_view kMovedOver = "%s は上書移動されました。";
inline constexpr std::string_view kMovedCreated = "%s は作成移動されました。";
inline constexpr std::string_view kMoveFailed = "%s の移動に失敗しました。";
inline constexpr std::string_view kNotMoved = "%s は移動されませんでした。";
inline constexpr std::string_view kDeleted = "%s は正常に削除されました。";
inline constexpr std::string_view kDeleteFailed = "%s の削除に失敗しました。";
inline constexpr std::string_view kExisted = "%s は存在しました。";
inline constexpr std::string_view kCannotOpen = "%s はオープンできませんでした！";
// The name, then the size. message() takes only text, so the number must be formatted beforehand.
inline constexpr std::string_view kSizeOf = "%s = %s";
inline constexpr std::string_view kCounted = "%s は計上しました。";
inline constexpr std::string_view kNoVolumeInformation = "ボリューム情報が取得できませんでした";
// Seven values in this order: root, label, file system, long names, drive type, free bytes, total
// bytes. freeSpace32 must pass them in the same order.
inline constexpr std::string_view kVolume32 =
    "%s is Label: %s System: %s LongNames: %s Type: %s \n\nDisk Space: %s / %s";
// Also seven values, but without the drive type: after long names come the caller's free space,
// all free space in brackets, and the total.
inline constexpr std::string_view kVolume64 =
    "%s is Label: %s System: %s LongNames: %s \n\nDisk Space to Caller: %s (%s) / %s";
// The numbered texts are chosen by statusText and carry their status number in the wording, so
// they take no argument.
inline constexpr std::string_view kStatus1 =
    "#1 オペレーションが不正です！\n\n（Btrieve 7 の環境が設定されていない可能性もあります）";
inline constexpr std::string_view kStatus12 =
    "#12 指定されたファイルが見つかりません！\n\n（パスに空白が含まれている可能性もあります）";
inline constexpr std::string_view kStatus13 = "#13 ファイルの拡張部分が見つかりません！";
inline constexpr std::string_view kStatus22 = "#22 データバッファパラメータが短すぎます！";
inline constexpr std::string_view kStatus51 = "#51 オーナネームが不正です！";
inline constexpr std::string_view kStatus88 = "#88 DBファイルまたは入出力ファイルとして排他的にオープンされています！";
// Fallback for a status without a text of its own; the argument is the number in decimal.
inline constexpr std::string_view kStatusOther = "Error Code: %s";
}  // namespace text

namespace caption {
// The captions are plain ASCII, whose bytes are the same in UTF-8 and CP932, so they can go to
// showMessage without passing through message(). A caption in Japanese would need converting
// first.
inline constexpr std::string_view kParameterError = "Parameter Error";
inline constexpr std::string_view kCopy = "Files Copy";
inline constexpr std::string_view kMove = "Files Move";
inline constexpr std::string_view kDelete = "Files Delete";
inline constexpr std::string_view kExist = "Files Exist";
inline constexpr std::string_view kSize = "Files Size";
inline constexpr std::string_view kFileError = "File Error";
inline constexpr std::string_view kVolume = "Volume Information";
inline constexpr std::string_view kRecordManager = "Btrieve Error";
inline constexpr std::string_view kProgress = "Filwright";
}  // namespace caption

}  // namespace filwright
