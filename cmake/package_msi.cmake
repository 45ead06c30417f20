# Makes the Windows installer from the Windows build (the target msi of
# cmake/packaging.cmake runs it; the MSI test runs it again for a higher
# version):
#   cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DVERSION=... -DOUTPUT=...msi
#         -DWIXL=... -DMSIBUILD=... -DMSIINFO=... -DPERL=... -P package_msi.cmake
# The programs (stripped) and README.txt are installed from the build into
# a folder beside the output, as the ZIP stages them; wixl makes the
# package from cmake/windows-installer.wxs.in; msibuild then adds what
# wixl cannot write, the PATH entry, and fixes the summary information.
#
# The same commit gives the same bytes: wixl takes a random package code
# and the current time for the summary information, and the cabinet gets
# each file's time. The package code is derived instead from the version
# and SOURCE_DATE_EPOCH (else the commit's time, as for the other
# packages), the files are given that time, and the two times of the
# summary information are set to it.
cmake_minimum_required(VERSION 3.25)
foreach(variable BUILD_DIR SOURCE_DIR VERSION OUTPUT)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "package_msi.cmake needs -D${variable}=...")
  endif()
endforeach()
foreach(tool WIXL:wixl MSIBUILD:msitools MSIINFO:msitools PERL:perl)
  string(REPLACE ":" ";" tool ${tool})
  list(GET tool 0 variable)
  list(GET tool 1 package)
  if(NOT ${variable})
    message(FATAL_ERROR "The MSI needs ${variable} (Debian package ${package}); install it and configure again")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/commit_time.cmake)
varnelo_commit_time(${SOURCE_DIR} epoch why)
if(epoch STREQUAL "")
  message(FATAL_ERROR "${why} The MSI takes its package code and its times from that time.")
endif()

# The product across all its versions: never to change.
set(msi_upgrade_code 35C4E39E-CB52-4C5F-8D2D-09DEF72F29F2)
# One product code per version, one package code per version and commit.
string(UUID msi_product_code NAMESPACE ${msi_upgrade_code} NAME "product ${VERSION}" TYPE SHA1 UPPER)
string(UUID msi_package_code NAMESPACE ${msi_upgrade_code} NAME "package ${VERSION} ${epoch}" TYPE SHA1 UPPER)
set(msi_version ${VERSION})

set(work ${OUTPUT}.work)
file(REMOVE_RECURSE ${work})
file(MAKE_DIRECTORY ${work})
# The PE stripper stamps each program with SOURCE_DATE_EPOCH, or else
# with the time it runs.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${epoch}
                        ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${work}/files --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
file(GLOB staged ${work}/files/*)
execute_process(COMMAND touch -d @${epoch} ${staged} COMMAND_ERROR_IS_FATAL ANY)
# wixl takes only relative sources, from the folder it runs in.
set(msi_files files)
configure_file(${SOURCE_DIR}/cmake/windows-installer.wxs.in ${work}/varnelo.wxs @ONLY)

set(package ${work}/varnelo.msi)
# The cabinet's times are local times: UTC, so that the zone does not show.
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${WIXL} -a x86 -o ${package} varnelo.wxs
                WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)

# The system PATH gets the folder at installation ("=" sets the variable,
# ";[~]" keeps what was there after it) and loses it at removal ("-");
# "*" makes it the machine's variable rather than the user's. The folder
# goes first: wine's msiexec takes a folder put last ("[~];...") out
# again but leaves its separator, a ";" at the end of the PATH, where
# the one put first goes with its separator and leaves the PATH as it was.
file(WRITE ${work}/Environment.idt
     "Environment\tName\tValue\tComponent_\n"
     "s72\tl255\tL255\ts72\n"
     "Environment\tEnvironment\n"
     "PATH\t=-*PATH\t[INSTALLDIR];[~]\tPrograms\n")
# The standard actions that act on it, at their usual places: removal
# before the files go (RemoveFiles is 3500), writing after they are in
# (InstallFiles is 4000).
execute_process(COMMAND ${MSIBUILD} ${package} -i ${work}/Environment.idt
                -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
                -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${MSIBUILD} ${package} -s "varnelo ${VERSION}" "Varnelo developers" "Intel;1033"
                        "{${msi_package_code}}"
                COMMAND_ERROR_IS_FATAL ANY)

# Both times of the summary information (created, last saved: a
# property of type FILETIME each, 100 ns since 1601) become the epoch. msitools
# has no way to set them, so the stream is read back to learn the bytes
# wixl wrote, and those bytes are replaced in the package, where they
# must be found exactly twice.
string(ASCII 5 five)
execute_process(COMMAND ${MSIINFO} extract ${package} "${five}SummaryInformation"
                OUTPUT_FILE ${work}/summary COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PERL} -e [=[
  use strict;
  my ($summary, $package, $epoch) = @ARGV;
  sub slurp { open(my $f, '<:raw', $_[0]) or die "$_[0]: $!\n"; local $/; my $d = <$f>; return $d; }
  my $s = slurp($summary);
  # The first section: its offset, then its property ids and offsets.
  my $section = unpack('V', substr($s, 44, 4));
  my $count = unpack('V', substr($s, $section + 4, 4));
  my %old;
  for my $i (0 .. $count - 1) {
    my ($id, $offset) = unpack('VV', substr($s, $section + 8 + 8 * $i, 8));
    next unless $id == 12 || $id == 13;
    my $property = substr($s, $section + $offset, 12);
    die "property $id is not a FILETIME\n" unless unpack('V', $property) == 64;
    $old{$property} = 1;
  }
  die "no times in the summary information\n" unless %old;
  my $new = pack('VQ<', 64, ($epoch + 11644473600) * 10000000);
  my $d = slurp($package);
  my $found = 0;
  for my $property (keys %old) { $found += ($d =~ s/\Q$property\E/$new/g); }
  die "the times of the summary information were found $found times in the package, not twice\n"
      unless $found == 2;
  open(my $f, '>:raw', $package) or die "$package: $!\n";
  print $f $d;
  close($f) or die "$package: $!\n";
]=] ${work}/summary ${package} ${epoch} COMMAND_ERROR_IS_FATAL ANY)

file(RENAME ${package} ${OUTPUT})
