#include "text/systemerror.h"

#include <cerrno>
#include <charconv>

namespace text {

std::string frenchReason(std::error_code error)
{
    using std::errc;
    if (error == errc::no_such_file_or_directory) return "fichier ou dossier introuvable";
    if (error == errc::permission_denied || error == errc::operation_not_permitted) return "accès refusé";
    if (error == errc::is_a_directory) return "c'est un dossier";
    if (error == errc::not_a_directory) return "un élément du chemin n'est pas un dossier";
    if (error == errc::no_space_on_device) return "plus de place sur le disque";
    if (error == errc::read_only_file_system) return "le support est en lecture seule";
    if (error == errc::filename_too_long) return "nom trop long";
    if (error == errc::file_too_large) return "fichier trop grand";
    if (error == errc::too_many_files_open || error == errc::too_many_files_open_in_system)
        return "trop de fichiers ouverts";
    if (error == errc::cross_device_link) return "déplacement impossible entre deux supports";
    if (error == errc::too_many_symbolic_link_levels) return "trop de liens symboliques à suivre";
    char code[16];
    const auto end = std::to_chars(code, code + sizeof code, error.value()).ptr;
    return "erreur d'entrée-sortie (code " + std::string(code, end) + ")";
}

std::string frenchReasonOfErrno()
{
    return frenchReason({errno != 0 ? errno : EIO, std::generic_category()});
}

} // namespace text
