# Checks that `cmake --install` put every file in its standard place under PREFIX, and that the
# icons are PNGs of the sizes their folders promise.
#   cmake -DPREFIX=... -DAPP_ID=... -P check_installed_tree.cmake
foreach(var PREFIX APP_ID)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not set")
  endif()
endforeach()

set(expected
  bin/backgammon
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/48x48/apps/${APP_ID}.png
  share/icons/hicolor/128x128/apps/${APP_ID}.png
  share/icons/hicolor/256x256/apps/${APP_ID}.png
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/backgammon/menu-music.wav
  share/backgammon/privacy.html
  share/man/man6/backgammon.6.gz
  share/doc/backgammon/PRIVACY.md
  share/doc/backgammon/README.md
  share/doc/backgammon/LICENSE)
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(SEND_ERROR "missing: ${PREFIX}/${f}")
  endif()
endforeach()
execute_process(COMMAND test -x ${PREFIX}/bin/backgammon RESULT_VARIABLE notExecutable)
if(notExecutable)
  message(SEND_ERROR "bin/backgammon is not executable")
endif()

# The Debian package's own files stay out of a plain install (its program is in bin/).
foreach(f games/backgammon share/doc/backgammon/copyright share/doc/backgammon/changelog.Debian.gz
          share/lintian/overrides/backgammon)
  if(EXISTS ${PREFIX}/${f})
    message(SEND_ERROR "a plain install holds the Debian package's ${f}")
  endif()
endforeach()

# The game needs nothing from the documentation folder, which may be left out of an installation.
if(EXISTS ${PREFIX}/share/doc/backgammon/privacy.html)
  message(SEND_ERROR "the privacy page is in the documentation folder: the game must not depend on it")
endif()

# Every picture the installed README shows and every file it links to is installed beside it,
# or is on the web.
# (Square brackets would change how CMake splits the list of links, so the "](" of a link is
# marked first and every bracket dropped.)
file(READ ${PREFIX}/share/doc/backgammon/README.md readme)
string(REPLACE "](" "@LINK@" readme "${readme}")
string(REPLACE "[" " " readme "${readme}")
string(REPLACE "]" " " readme "${readme}")
string(REGEX MATCHALL "@LINK@[^)#\n][^)\n]*\\)" links "${readme}")
foreach(link ${links})
  string(REGEX REPLACE "^@LINK@(.*)\\)$" "\\1" target "${link}")
  if(NOT target MATCHES "^https?://" AND NOT EXISTS ${PREFIX}/share/doc/backgammon/${target})
    message(SEND_ERROR "the installed README links to ${target}, which is not installed")
  endif()
endforeach()

# A PNG's width and height are big-endian 32-bit numbers at bytes 16 and 20.
foreach(size 48 128 256)
  set(png ${PREFIX}/share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
  if(EXISTS ${png})
    file(READ ${png} sig LIMIT 8 HEX)
    file(READ ${png} dims OFFSET 16 LIMIT 8 HEX)
    math(EXPR want "${size}" OUTPUT_FORMAT HEXADECIMAL)
    string(SUBSTRING "${want}" 2 -1 want)
    string(LENGTH "${want}" len)
    while(len LESS 8)
      string(PREPEND want "0")
      math(EXPR len "${len} + 1")
    endwhile()
    if(NOT sig STREQUAL "89504e470d0a1a0a" OR NOT dims STREQUAL "${want}${want}")
      message(SEND_ERROR "${png} is not a ${size}x${size} PNG (header ${sig}, size ${dims})")
    endif()
  endif()
endforeach()

# The desktop entry and the metainfo name each other and the icon by the application id.
file(READ ${PREFIX}/share/applications/${APP_ID}.desktop desktop)
if(NOT desktop MATCHES "\nIcon=${APP_ID}\n" OR NOT desktop MATCHES "\nExec=backgammon")
  message(SEND_ERROR "the desktop entry does not name the icon ${APP_ID} and the program backgammon")
endif()
file(READ ${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml meta)
if(NOT meta MATCHES "<id>${APP_ID}</id>" OR NOT meta MATCHES "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>")
  message(SEND_ERROR "the metainfo does not carry the id ${APP_ID} and launch ${APP_ID}.desktop")
endif()
