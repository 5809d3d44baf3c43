# Writes a C++ source holding the files below a folder as texts, so a tool
# carries its templates inside itself: embed_texts(<folder> <output.cpp>
# <namespace>) defines `const std::vector<EmbeddedText>& EmbeddedTexts()`
# in that namespace, paths relative with forward slashes, in sorted order.
# Run at configure time; the files are configure dependencies.
function(embed_texts folder output ns)
  file(GLOB_RECURSE files RELATIVE ${folder} ${folder}/*)
  list(SORT files)
  set(body "// Made from ${folder} at configure time; edit the files there.\n")
  string(APPEND body "#include <string>\n#include <vector>\n\n#include \"tools/qxpack/embedded_texts.h\"\n\n")
  string(APPEND body "namespace ${ns} {\n\nconst std::vector<EmbeddedText>& EmbeddedTexts() {\n")
  string(APPEND body "    static const std::vector<EmbeddedText> texts = {\n")
  foreach(f ${files})
    file(READ ${folder}/${f} content HEX)
    # As escaped bytes, so line ends and any character arrive exactly.
    string(LENGTH "${content}" hexlen)
    math(EXPR len "${hexlen} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "\\\\x\\1" escaped "${content}")
    string(APPEND body "        {\"${f}\", std::string(\"${escaped}\", ${len})},\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${folder}/${f})
  endforeach()
  string(APPEND body "    };\n    return texts;\n}\n\n}  // namespace ${ns}\n")
  file(WRITE ${output}.new "${body}")
  configure_file(${output}.new ${output} COPYONLY)
endfunction()
