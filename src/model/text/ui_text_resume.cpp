/*
 * Supplies the messages for a résumé file that gave no text, one for each cause, so the caller
 * chooses the function by where the import stopped. The wording is picked for the interface
 * language at the call. Except for the file that cannot be opened, each message ends by offering
 * to write a sentence instead.
 */
#include "model/text/ui_text_resume.h"

#include "model/text/ui_text_support.h"

namespace orvane::UIText {

using ui_text::pick;

QString resumeFileUnsupported() {
  return pick(
      {.en = "Can't read this kind of file. Try a PDF, Word file or image, or just write "
             "a sentence.",
       .ko = "이 파일은 읽을 수 없습니다. PDF, Word, 이미지를 쓰거나 한 줄을 입력하세요.",
       .ja = "このファイルは読み取れません。PDF・Word・画像を使うか、ひとこと入力してください。",
       .zh = "这种文件暂时读不了。请换 PDF、Word 或图片，或者直接写一句话。"});
}

// The brackets only suggest a cause: a scan without a text layer and an empty file both yield no
// text, so the message names both.
QString resumeFileEmpty() {
  return pick(
      {.en = "No text found (maybe a scan or an empty file). Try a clearer image, or just "
             "write a sentence.",
       .ko = "글자를 찾지 못했습니다(스캔본이거나 빈 파일일 수 있음). 더 선명한 이미지를 "
             "쓰거나 한 줄을 입력하세요.",
       .ja = "文字を読み取れませんでした（スキャンや空のファイルかもしれません）。鮮明な画像を"
             "使うか、ひとこと入力してください。",
       .zh = "没有从文件里读到文字（可能是扫描件或空文件）。可以换一张更清楚的图片，或者直接写"
             "一句话。"});
}

QString resumeFileUnreadable() {
  return pick({.en = "Can't open this file.",
               .ko = "이 파일을 열 수 없습니다.",
               .ja = "このファイルを開けません。",
               .zh = "打不开这个文件。"});
}

// Tesseract's language data comes with system packages on Linux.
QString resumeTextRecognitionUnavailable() {
  // Points to installing data, since another image would not help here. The three languages are
  // named together; the text does not tell which of them is absent.
  return pick(
      {.en = "Text in images can't be read on this computer: the Japanese, Chinese or English "
             "recognition data is not installed. Install it with the system's package manager, "
             "or just write a sentence.",
       .ko = "이 컴퓨터에서는 이미지 속 글자를 읽을 수 없습니다. 일본어·중국어·영어 인식 데이터가 "
             "설치되어 있지 않습니다. 시스템 패키지 관리자로 설치하거나 한 줄을 입력하세요.",
       .ja = "このコンピュータでは画像の文字を読み取れません。日本語・中国語・英語の認識データが"
             "インストールされていません。システムのパッケージマネージャでインストールするか、"
             "ひとこと入力してください。",
       .zh = "这台电脑读不了图片里的文字：没有安装日语、中文或英语的识别数据。请用系统的软件包"
             "管理器安装，或者直接写一句话。"});
}

// Unlike the message above, this one is about the chosen image, so it proposes a clearer one and
// no installation.
QString resumeTextRecognitionFailed() {
  return pick({.en = "Couldn't recognise the text in this image. Try a clearer image, or just "
                     "write a sentence.",
               .ko = "이 이미지의 글자를 인식하지 못했습니다. 더 선명한 이미지를 쓰거나 한 줄을 "
                     "입력하세요.",
               .ja = "この画像の文字を認識できませんでした。鮮明な画像を使うか、ひとこと入力して"
                     "ください。",
               .zh = "没能识别这张图片里的文字。可以换一张更清楚的图片，或者直接写一句话。"});
}

}  // namespace orvane::UIText
