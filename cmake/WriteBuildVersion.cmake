# Writes OUT with the project VERSION and the git commit of SOURCE_DIR ("unknown" outside a git
# checkout, e.g. a source tarball). configure_file leaves the file alone when nothing changed, so
# the programs are relinked only after a new commit.
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT changes STREQUAL "")
    string(APPEND commit "-modified")
  endif()
endif()
file(CONFIGURE OUTPUT "${OUT}" CONTENT "// Written by cmake/WriteBuildVersion.cmake at build time.
#pragma once
#define VELMORA_BUILD_VERSION \"${VERSION}\"
#define VELMORA_BUILD_COMMIT \"${commit}\"
")
