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
if(count LESS 4)
  message(FATAL_ERROR "only ${count} questionnaires are shipped")
endif()
foreach(file IN LISTS shipped)
  # Every shipped questionnaire plays, has at least 15 questions and all its pictures.
  run_check(0 "^[^\n]*: (1[5-9]|[2-9][0-9]|[0-9][0-9][0-9]+) questions\n$" ${file})
endforeach()

run_check(0 "ligne 5 : avertissement : l'image « images/absente.png » de la question 2 [^\n]*\n[^\n]*bon.enq: 2 questions\n$"
          ${WORK}/bon.enq)
run_check(1 "coupe.enq: ligne 5 : la question 2 est incomplète[^\n]*\n[^\n]*vide.enq: ligne 1 : fichier vide[^\n]*\n[^\n]*absent.enq: fichier introuvable\n$"
          ${WORK}/coupe.enq ${WORK}/vide.enq ${WORK}/absent.enq)
execute_process(COMMAND ${ENIGMO2} --help RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0 OR NOT output MATCHES "^Utilisation : enigmo2")
  message(FATAL_ERROR "--help: status ${status}\n${output}")
endif()
