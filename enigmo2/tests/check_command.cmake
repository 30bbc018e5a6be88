# Runs "enigmo2 --check" on the shipped questionnaires and on broken files,
# and checks what it prints and its exit status.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/images)
file(WRITE ${WORK}/bon.enq "Titre\n\nQuestion ?\nRéponse\nimages/absente.png\nQuestion 2 ?\nDeux\n")
file(WRITE ${WORK}/coupe.enq "Titre\n\nQuestion ?\nRéponse\n\nQuestion 2 ?\n")
file(WRITE ${WORK}/vide.enq "")

function(run_check expected_status expected_output)
  execute_process(COMMAND ${ENIGMO2} --check ${ARGN}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT status EQUAL expected_status)
    message(FATAL_ERROR "--check ${ARGN}: status ${status}, expected ${expected_status}\n${output}${errors}")
  endif()
  if(NOT output MATCHES "${expected_output}")
    message(FATAL_ERROR "--check ${ARGN}: output\n${output}\ndoes not match\n${expected_output}")
  endif()
endfunction()

file(GLOB shipped ${RESOURCES}/*.enq)
list(LENGTH shipped count)
if(count LESS 5)
  message(FATAL_ERROR "only ${count} questionnaires are shipped")
endif()
foreach(file IN LISTS shipped)
  # Every shipped questionnaire plays, has at least 15 questions and all its pictures.
  run_check(0 "^[^\n]*: (1[5-9]|[2-9][0-9]|[0-9][0-9][0-9]+) questions( \\(dont [1-9][0-9]* à choix multiples\\))?\n$"
            ${file})
endforeach()
# One of them is mostly multiple-choice, with at least 20 questions.
execute_process(COMMAND ${ENIGMO2} --check ${RESOURCES}/musique.enq OUTPUT_VARIABLE output)
if(NOT output MATCHES ": ([0-9]+) questions \\(dont ([0-9]+) à choix multiples\\)\n$")
  message(FATAL_ERROR "musique.enq: ${output}")
endif()
set(questions ${CMAKE_MATCH_1})
set(choices ${CMAKE_MATCH_2})
math(EXPR typed "${questions} - ${choices}")
if(questions LESS 20 OR NOT choices GREATER typed)
  message(FATAL_ERROR "musique.enq has not 20 questions, mostly multiple-choice: ${output}")
endif()

# Multiple-choice lines: each fault said with its answer line; a file with
# faults is refused. Each case: file name, content, exit status, output.
set(choice_cases
  "aucun-choix.enq" "T\n\nQ ?\n[choix]\n" 1
  "aucun-choix.enq: ligne 4 : la question 1 est à choix multiples mais ne donne aucun choix : [^\n]*\n$"
  "un-choix.enq" "T\n\nQ ?\nR\n\nQ2 ?\n[CHOIX] Rome\n" 1
  "un-choix.enq: ligne 7 : la question 2 n'a qu'un choix : [^\n]*\n$"
  "sept-choix.enq" "T\n\nQ ?\n[choix] A|B|C|D|E|F|G\n" 1
  "sept-choix.enq: ligne 4 : la question 1 a 7 choix : une question à choix multiples en a au plus six\n$"
  "choix-vide.enq" "T\n\nQ ?\n[choix] A |  | B\n" 1
  "choix-vide.enq: ligne 4 : le choix 2 de la question 1 est vide\n$"
  "choix-doubles.enq" "T\n\nQ ?\n[choix] Orsay | Le Louvre | le louvre\n\nQ2 ?\n[choix] A | B | a\n" 1
  "choix-doubles.enq: ligne 4 : les choix 2 et 3 de la question 1 sont les mêmes \\(« Le Louvre » et « le louvre »\\)[^\n]*\n[^\n]*choix-doubles.enq: ligne 7 : les choix 1 et 3 de la question 2 [^\n]*\n$"
  "un-qcm.enq" "T\n\nQ ?\n[choix] Rome | Oslo\n" 0
  "^[^\n]*un-qcm.enq: 1 question \\(dont 1 à choix multiples\\)\n$"
  "deux-qcm.enq" "T\n\nQ ?\n[choix] A | B\n\nQ2 ?\nR\n\nQ3 ?\n [Choix]A|B|C|D|E|F\n" 0
  "^[^\n]*deux-qcm.enq: 3 questions \\(dont 2 à choix multiples\\)\n$"
)
list(LENGTH choice_cases length)
math(EXPR last "${length} - 1")
foreach(i RANGE 0 ${last} 4)
  math(EXPR content "${i} + 1")
  math(EXPR expected_status "${i} + 2")
  math(EXPR expected_output "${i} + 3")
  list(GET choice_cases ${i} name)
  list(GET choice_cases ${content} bytes)
  list(GET choice_cases ${expected_status} case_status)
  list(GET choice_cases ${expected_output} case_output)
  file(WRITE ${WORK}/${name} "${bytes}")
  run_check(${case_status} "${case_output}" ${WORK}/${name})
endforeach()

execute_process(COMMAND ${ENIGMO2} --help RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "^Utilisation : enigmo2")
  message(FATAL_ERROR "--help: status ${status}\n${output}")
endif()
