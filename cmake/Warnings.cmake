# Warnings are set per target, never globally, so that third-party code built
# alongside (GoogleTest, Qt's generated sources) is not held to them.
function(vantrel_warnings target)
  if(MSVC)
    target_compile_options(${target} PRIVATE /W4)
    if(VANTREL_WERROR)
      target_compile_options(${target} PRIVATE /WX)
    endif()
  else()
    target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
                                              -Wno-sign-conversion)
    if(VANTREL_WERROR)
      target_compile_options(${target} PRIVATE -Werror)
    endif()
  endif()
endfunction()
