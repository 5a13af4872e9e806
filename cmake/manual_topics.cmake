# TARNDOC's table of the manual's topics, made from doc/manual_topics.txt, the
# one table that tools/make_manual.py lays the manual out by: a line per topic,
# its start line and its title; lines starting with # are notes. Configuring
# again when the table changes keeps TARNDOC on the lines the manual has.
set(tarn_topic_table ${CMAKE_CURRENT_SOURCE_DIR}/doc/manual_topics.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${tarn_topic_table})
file(STRINGS ${tarn_topic_table} tarn_topic_lines ENCODING UTF-8)
set(TARN_MANUAL_TOPIC_COUNT 0)
set(TARN_MANUAL_TOPIC_ROWS "")
foreach(line IN LISTS tarn_topic_lines)
  if(line MATCHES "^[ \t]*$" OR line MATCHES "^#")
    continue()
  endif()
  if(NOT line MATCHES "^([0-9]+) +(.+)$")
    message(FATAL_ERROR "doc/manual_topics.txt: not 'start-line title': ${line}")
  endif()
  set(start ${CMAKE_MATCH_1})
  string(STRIP "${CMAKE_MATCH_2}" title)
  # The window's room, and nothing a C++ string would need escaped.
  string(LENGTH "${title}" length)
  if(length GREATER 25 OR title MATCHES "[\"\\|]")
    message(FATAL_ERROR "doc/manual_topics.txt: '${title}' is no title of at most 25 plain characters")
  endif()
  string(APPEND TARN_MANUAL_TOPIC_ROWS "    {\"${title}\", ${start}},\n")
  math(EXPR TARN_MANUAL_TOPIC_COUNT "${TARN_MANUAL_TOPIC_COUNT} + 1")
endforeach()
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/docviewer/manual_topics.h.in
               ${CMAKE_BINARY_DIR}/generated/docviewer/manual_topics.h @ONLY)
