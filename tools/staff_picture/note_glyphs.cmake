# The note-head glyph maps, one source for the generator that draws them and the tests
# that check the drawn files against them.
if(NOT TARGET sonvirel_note_glyphs)
  add_library(sonvirel_note_glyphs STATIC ${CMAKE_CURRENT_LIST_DIR}/note_glyph_maps.cpp)
  set_target_properties(sonvirel_note_glyphs PROPERTIES AUTOMOC OFF AUTORCC OFF)
  target_include_directories(sonvirel_note_glyphs PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(sonvirel_note_glyphs PUBLIC Qt6::Gui)
  sonvirel_warnings(sonvirel_note_glyphs)
endif()
