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

}  // namespace orvane::UIText
