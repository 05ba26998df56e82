# Runs zelquist-find as a script would and checks its lines and exit codes.
function(run expected_code expected_output)
    execute_process(COMMAND ${FIND} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE output ERROR_VARIABLE error
                    INPUT_FILE ${INPUT})
    if(NOT code EQUAL expected_code)
        message(FATAL_ERROR "zelquist-find ${ARGN}: exit ${code}, expected ${expected_code}\n${output}${error}")
    endif()
    if(NOT output MATCHES "${expected_output}")
        message(FATAL_ERROR "zelquist-find ${ARGN}: output\n${output}\ndoes not match\n${expected_output}")
    endif()
endfunction()

set(INPUT ${WORK}/empty.txt)
file(WRITE ${INPUT} "")
run(0 "^8100554\t8100554\tKGTZ-GF-10-10-P-A\t[^\t]+\t\n$" --range ww 8100554)
run(0 "^kgtz gf 10 10 p a\t8100554\tKGTZ-GF-10-10-P-A\t" kgtz\ gf\ 10\ 10\ p\ a)
run(1 "^8100554\t8100554\t[^\n]*\nZZZ-NOTHING\tnot found\nB7K2M9QX4TK\tproduct key\n$" 8100554 ZZZ-NOTHING B7K2M9QX4TK)
run(0 "^564212\t564212\t[^\t]+\t[^\t]+\tF\n$" --lang 4 564212)
run(2 "^$" --range mars 8100554)
run(2 "^$" --lang 65 8100554)
run(2 "^$")
set(INPUT ${WORK}/codes.txt)
file(WRITE ${INPUT} "536256\r\nnothing\n")
run(1 "^536256\t536256\t[^\n]*\nnothing\tnot found\n$" -)

# Standard input is UTF-8 with any line ends; what is not UTF-8 says so, and no code at all is a usage error.
set(INPUT ${DATA}/utf8-mark.txt)
run(0 "^536256\t536256\t[^\n]*\n8100554\t8100554\t[^\n]*\n$" -)
set(INPUT ${DATA}/cr-line-ends.txt)
run(0 "^536256\t536256\t[^\n]*\n8100554\t8100554\t[^\n]*\n$" -)
set(INPUT ${DATA}/utf16-mark.txt)
run(1 "^[^\t\n]*536256\tnot UTF-8\n8100554\t8100554\t[^\n]*\n$" -)
set(INPUT ${DATA}/lone-utf16-mark.txt)
run(1 "^[^\t\n]+\tnot UTF-8\n$" -)
set(INPUT ${DATA}/blank-lines.txt)
run(2 "^$" -)
set(INPUT ${WORK}/empty.txt)
run(2 "^$" -)

# Links: one line per kind, in a fixed order, with the addresses of the window.
set(INPUT ${WORK}/empty.txt)
set(kinds documentation datasheet reliability-datasheet manual accessories reverse-accessories spare-parts cad
          eplan photo drawing symbol online-search basket)
set(pattern "^")
foreach(kind IN LISTS kinds)
    string(APPEND pattern "${kind}\t[^\t\n]*\n")
endforeach()
run(0 "${pattern}$" --links 8100554)
run(0 "^documentation\thttps://www\\.norix\\.example/gb/en/a/8100554/\\?autoShowCatPDF=true&nwacid=[0-9a-f]+\n"
    --links 8100554)
run(0 "\nreliability-datasheet\t\n" --links 8100554)
run(0 "\ncad\thttps://www\\.norix\\.example/cat/en-gb_gb/QVR3WebCAD\\.asp\\?part=8100554&IDCODE1=8100554&nwacid="
    --links 8100554)
run(0 "\ncad\thttps://app\\.intra\\.norix\\.example/eap/de_de/QVR3CAD2Internal/start\\.do\\?PartNo=564212&nwacid="
    --links --row 4 --internal 564212)
run(0 "^documentation\thttps://files\\.norix\\.example/Public/PNEUMATIC/SOFTWARE_SERVICE/Documentation/8061094\\.html\n"
    --links --discontinued 8061094)
run(1 "basket\t[^\n]*\nZZZ-NOTHING\tnot found\n$" --links 8100554 ZZZ-NOTHING)

# Copies: the text a menu entry puts on the clipboard, or its HTML fragment.
run(0 "^8100554\tKGTZ-GF-10-10-P-A\n$" --copy CopyPartNoandTypeToClipboard 8100554)
run(0 "^KGTZGF1010PA\n$" --copy CopyTypeCodeShortToClipboard kgtz-gf-10-10-p-a)
run(0 "\nPart no\\. : 8100554" --copy BtnCopyAll 8100554)
run(0 "^<body><br><table border=\"0\"><tr>.*</table></Font></body>\n$" --copy BtnCopyAll --html 8100554)
run(2 "^$" --copy NoSuchLayout 8100554)

# A deployment file named but not there is an error, not a silent return to the built-in hosts.
set(ENV{ZELQUIST_DEPLOYMENT} ${WORK}/no-such-deployment.ini)
run(2 "^$" --links 8100554)
unset(ENV{ZELQUIST_DEPLOYMENT})
