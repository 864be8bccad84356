# Writes INPUT's bytes as a C++ array named NAME into OUTPUT.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexLength)
math(EXPR size "${hexLength} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "#pragma once\n#include <cstddef>\nnamespace devbackend {\ninline constexpr unsigned char ${NAME}[] = {${bytes}};\ninline constexpr std::size_t ${NAME}Size = ${size};\n}\n")
