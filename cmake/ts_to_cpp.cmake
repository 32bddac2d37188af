cmake_minimum_required(VERSION 3.25)

# Writes the messages of Qt translation sources (*.ts) as a C++ table, for
# a program that shows translated messages without loading Qt.
#   cmake -DOUTPUT=file.cpp -DTS_FILES="a_ja.ts;b_de.ts" -P ts_to_cpp.cmake
# The language is the file name's part after its first "_" (tabulon_ja.ts:
# "ja"). Messages left empty or marked vanished or obsolete are left out,
# as the catalogue compiler leaves them out.

# The text between `open` and `close` in `text` from `start`, and where
# the search goes on; found is FALSE when there is none.
function(ts_element text start open close out_found out_value out_next)
  string(SUBSTRING "${text}" ${start} -1 rest)
  string(FIND "${rest}" "${open}" at)
  if(at EQUAL -1)
    set(${out_found} FALSE PARENT_SCOPE)
    return()
  endif()
  string(LENGTH "${open}" open_length)
  math(EXPR from "${at} + ${open_length}")
  string(SUBSTRING "${rest}" ${from} -1 inner)
  string(FIND "${inner}" "${close}" end)
  if(end EQUAL -1)
    message(FATAL_ERROR "ts_to_cpp: ${open} without ${close}")
  endif()
  string(SUBSTRING "${inner}" 0 ${end} value)
  string(LENGTH "${close}" close_length)
  math(EXPR next "${start} + ${from} + ${end} + ${close_length}")
  set(${out_found} TRUE PARENT_SCOPE)
  set(${out_value} "${value}" PARENT_SCOPE)
  set(${out_next} ${next} PARENT_SCOPE)
endfunction()

function(ts_unescape text out)
  string(REPLACE "&lt;" "<" text "${text}")
  string(REPLACE "&gt;" ">" text "${text}")
  string(REPLACE "&quot;" "\"" text "${text}")
  string(REPLACE "&apos;" "'" text "${text}")
  string(REPLACE "&#x9;" "\t" text "${text}")
  string(REPLACE "&#xd;" "\r" text "${text}")
  string(REPLACE "&#xa;" "\n" text "${text}")
  string(REPLACE "&amp;" "&" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# A C++ literal of the text; raw, so nothing in it needs escaping.
function(cpp_literal text out)
  string(FIND "${text}" ")ts\"" clash)
  if(NOT clash EQUAL -1)
    message(FATAL_ERROR "ts_to_cpp: a message holds the literal's closing sequence")
  endif()
  set(${out} "R\"ts(${text})ts\"" PARENT_SCOPE)
endfunction()

set(catalogues "")
set(body "")
foreach(ts IN LISTS TS_FILES)
  get_filename_component(name "${ts}" NAME_WE)
  string(FIND "${name}" "_" cut)
  if(cut EQUAL -1)
    message(FATAL_ERROR "ts_to_cpp: ${ts} names no language")
  endif()
  math(EXPR cut "${cut} + 1")
  string(SUBSTRING "${name}" ${cut} -1 language)
  string(MAKE_C_IDENTIFIER "${language}" id)
  file(READ "${ts}" text)
  set(entries "")
  set(count 0)
  set(position 0)
  while(TRUE)
    ts_element("${text}" ${position} "<context>" "</context>" found context position)
    if(NOT found)
      break()
    endif()
    ts_element("${context}" 0 "<name>" "</name>" found context_name unused)
    ts_unescape("${context_name}" context_name)
    cpp_literal("${context_name}" context_literal)
    set(at 0)
    while(TRUE)
      ts_element("${context}" ${at} "<message" "</message>" found message at)
      if(NOT found)
        break()
      endif()
      ts_element("${message}" 0 "<source>" "</source>" found source unused)
      ts_element("${message}" 0 "<translation" "</translation>" found translation unused)
      if(NOT found)
        continue()
      endif()
      string(FIND "${translation}" ">" open_end)
      string(SUBSTRING "${translation}" 0 ${open_end} attributes)
      math(EXPR open_end "${open_end} + 1")
      string(SUBSTRING "${translation}" ${open_end} -1 translation)
      if(attributes MATCHES "type=\"(vanished|obsolete)\"" OR translation STREQUAL "")
        continue()
      endif()
      ts_unescape("${source}" source)
      ts_unescape("${translation}" translation)
      cpp_literal("${source}" source_literal)
      cpp_literal("${translation}" translation_literal)
      string(APPEND entries "    {${context_literal}, ${source_literal},\n     ${translation_literal}},\n")
      math(EXPR count "${count} + 1")
    endwhile()
  endwhile()
  string(APPEND body "const CatalogueEntry k${id}[] = {\n${entries}};\n\n")
  string(APPEND catalogues "    {\"${language}\", k${id}, ${count}},\n")
endforeach()

set(content "// Made by cmake/ts_to_cpp.cmake from the translation sources; do not edit.
#include \"app/message_catalogue.h\"

namespace tabulon::app {
namespace {

${body}}  // namespace

const MessageCatalogue kMessageCatalogues[] = {
${catalogues}};
const int kMessageCatalogueCount = static_cast<int>(sizeof kMessageCatalogues / sizeof kMessageCatalogues[0]);

}  // namespace tabulon::app
")
# Written only when it changes, so that nothing rebuilds for nothing.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL content)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${content}")
