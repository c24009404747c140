#!/usr/bin/perl
# Creates a dBASE III table with its .dbt memo file with Perl's XBase module
# from a JSON description:
#
#     write_with_xbase.pl TABLE.DBF DESCRIPTION.json
#
# The description: {"fields": [{"name", "type", "width", "decimals"}],
# "records": [[value, ...], ...]}, every value as text (dates "yyyymmdd",
# logicals "T"/"F", memos with their line breaks, "" for an empty field); the
# text is written as Latin-1 bytes.
use strict;
use warnings;
use JSON::PP;
use XBase;

die "usage: write_with_xbase.pl TABLE.DBF DESCRIPTION.json\n" unless @ARGV == 2;
my ($path, $description) = @ARGV;
open(my $in, '<:raw', $description) or die "cannot read $description: $!\n";
my $json = decode_json(do { local $/; <$in> });
close($in);

my @fields = @{ $json->{fields} };
unlink $path;
(my $memo = $path) =~ s/\.[^.]*$/.dbt/;
unlink $memo;
my $table = XBase->create(
    name           => $path =~ s/\.dbf$//ir,
    field_names    => [ map { $_->{name} } @fields ],
    field_types    => [ map { $_->{type} } @fields ],
    field_lengths  => [ map { $_->{width} } @fields ],
    field_decimals => [ map { $_->{decimals} // 0 } @fields ],
) or die XBase->errstr;
my $number = 0;
for my $record (@{ $json->{records} }) {
    my @values;
    for my $i (0 .. $#fields) {
        my $value = $record->[$i];
        # XBase writes an empty field for undef and a logical from Perl's truth.
        if (!defined $value || $value eq '') {
            push @values, undef;
        } elsif ($fields[$i]{type} eq 'L') {
            push @values, $value eq 'T' ? 1 : 0;
        } else {
            utf8::downgrade($value, 1) or die "not Latin-1: $value\n";
            push @values, $value;
        }
    }
    $table->set_record($number++, @values) or die $table->errstr;
}
$table->close;
